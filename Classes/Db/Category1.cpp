#include "Db/Category1.h"

Category1* Category1::create() {
    auto* record = new Category1();
    record->autorelease();
    return record;
}
