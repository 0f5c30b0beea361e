#pragma once

#include <string>

#include "engine/base/Map.h"

namespace engine {

class Animation;

// Animations shared by name for the life of the process (or until removed).
class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Retains `animation` under `name`, replacing what was stored there. Null is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when nothing is stored under `name`. Owned by the cache.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;

    Map<std::string, Animation*> _animations;
};

}  // namespace engine
