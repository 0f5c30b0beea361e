/*
 * Allocates an empty album record, which finishCreate hands over auto-released.
 */
#include "Db/DressPhoto.h"

DressPhoto* DressPhoto::create() {
    return engine::finishCreate(new DressPhoto());
}
