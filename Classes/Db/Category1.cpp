/*
 * Creates one empty category choice and returns it through engine::finishCreate.
 */
#include "Db/Category1.h"

Category1* Category1::create() {
    return engine::finishCreate(new Category1());
}
