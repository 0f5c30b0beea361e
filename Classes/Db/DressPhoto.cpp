#include "Db/DressPhoto.h"

DressPhoto* DressPhoto::create() {
    auto* record = new DressPhoto();
    record->autorelease();
    return record;
}
