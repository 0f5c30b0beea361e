/*
 * Creates one empty clothing record and returns it through engine::finishCreate.
 */
#include "Db/Clothes.h"

Clothes* Clothes::create() {
    return engine::finishCreate(new Clothes());
}
