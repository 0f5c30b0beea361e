/*
 * Allocates an empty salon record, which finishCreate hands over auto-released.
 */
#include "Db/Salon.h"

Salon* Salon::create() {
    return engine::finishCreate(new Salon());
}
