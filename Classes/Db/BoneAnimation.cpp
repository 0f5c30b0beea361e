#include "Db/BoneAnimation.h"

BoneAnimation* BoneAnimation::create() {
    auto* record = new BoneAnimation();
    record->autorelease();
    return record;
}
