/*
 * Serves sprite frames by name from one shared instance, created on first use and never deleted.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <vector>

#include "engine/nodes/SpriteFrame.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    _frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return _frames.at(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 is the cache's own reference. Names are gathered first so that the map is not
    // changed while the loop walks it.
    std::vector<std::string> unused;
    for (const auto& entry : _frames)
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    for (const std::string& name : unused) _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
}

}  // namespace engine
