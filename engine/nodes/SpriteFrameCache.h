#pragma once

#include <string>

#include "engine/base/Map.h"

namespace engine {

class SpriteFrame;

// Sprite frames shared by name. Holds one reference to each frame it lists.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Stores `frame` under `name`, replacing what was there. Null is ignored.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when nothing is stored under `name`. Owned by the cache.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    Map<std::string, SpriteFrame*> _frames;
};

}  // namespace engine
