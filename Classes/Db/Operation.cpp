#include "Db/Operation.h"

Operation* Operation::create() {
    auto* record = new Operation();
    record->autorelease();
    return record;
}
