#include "engine/app/Engine.h"

#include "engine/actions/AnimationCache.h"
#include "engine/app/Director.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Trace.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/text/FontRasterizer.h"

namespace engine {

void init(GLView* view) {
    Trace::instance().setTime(0.0);
    Director::getInstance()->setOpenGLView(view);
}

void shutdown() {
    // The scene goes first: its nodes let go of the textures, sounds and observers
    // that the caches below then free.
    Director::getInstance()->reset();
    // Files asked for are written, and their callbacks run, before anything is reset.
    PictureWriter::instance().waitForAll();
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
