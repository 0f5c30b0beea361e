#include "Db/Clothes.h"

Clothes* Clothes::create() {
    auto* record = new Clothes();
    record->autorelease();
    return record;
}
