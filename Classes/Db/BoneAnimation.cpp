/*
 * Creates one empty bone record and returns it through engine::finishCreate.
 */
#include "Db/BoneAnimation.h"

BoneAnimation* BoneAnimation::create() {
    return engine::finishCreate(new BoneAnimation());
}
