#include "Db/Salon.h"

Salon* Salon::create() {
    auto* record = new Salon();
    record->autorelease();
    return record;
}
