/*
 * Allocates an empty operation record, which finishCreate hands over auto-released.
 */
#include "Db/Operation.h"

Operation* Operation::create() {
    return engine::finishCreate(new Operation());
}
