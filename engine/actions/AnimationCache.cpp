#include "engine/actions/AnimationCache.h"

#include "engine/actions/Animation.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    // Never destroyed: its animations hold textures, which must not outlive GL.
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    return _animations.at(name);
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

void AnimationCache::removeAll() {
    _animations.clear();
}

}  // namespace engine
