#include "app/Engine.h"

#include "actions/AnimationCache.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/Trace.h"
#include "base/UserDefault.h"
#include "nodes/SpriteFrameCache.h"
#include "platform/FontRasterizer.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace engine {

void init(GLView* view) {
    Trace::instance().setTime(0.0);
    Director::getInstance()->setOpenGLView(view);
}

void shutdown() {
    // The scene goes first: its nodes let go of the textures, sounds and observers
    // that the caches below then free.
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    AudioEngine::getInstance()->reset();
    ArmatureDataManager::getInstance()->removeAll();
    AnimationCache::getInstance()->removeAll();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FontRasterizer::getInstance().clearCache();
    NotificationCenter::getInstance()->removeAll();
    UserDefault::getInstance()->unload();
    FileUtils::getInstance()->reset();
    Trace::instance().close();
    Trace::instance().setTime(0.0);
    Renderer::getInstance()->invalidateScreen();
    AutoreleasePool::instance().drain();
}

}  // namespace engine
