/*
 * Counts references and live objects, and lets the auto-release pool postpone a release() until
 * drain().
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
long gLiveRefs = 0;
}

Ref::Ref() {
    ++gLiveRefs;
}

Ref::~Ref() {
    --gLiveRefs;
}

long Ref::liveCount() {
    return gLiveRefs;
}

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    if (_referenceCount == 0) {
        logError("REF: release of an object with no references");
        return;
    }
    // The object may be gone after this line, so nothing here may touch a member afterwards.
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Swapping first means that an object autoreleased by a destructor during the loop lands in
    // the emptied list and waits for the next drain.
    pending.swap(_objects);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
