/*
 * Starts the game and pauses or resumes it as the application leaves and returns to the
 * foreground. Launch prepares the data folder first, then applies the sound setting, makes sure
 * there is a view, fits the design size to its frame, sets the search paths and runs the loading
 * scene. A failed data folder or view ends the launch with false. The early prefetch builds its
 * search paths with the same function as the launch, so equal frame sizes give equal paths.
 */
#include "GameApplication.h"

#include <string>
#include <vector>

#include "Db/DataFolder.h"
#include "Scene/Loading.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"

namespace {

constexpr float kDesignWidth = 640.f;
constexpr float kDesignHeight = 960.f;
constexpr float kHdFrameEdge = 2000.f;

std::vector<std::string> searchPathsFor(const engine::Size& frame) {
    std::vector<std::string> paths;
    // One long edge is enough: a 2048 by 1536 frame gets "hd/" ahead of "sd/", while 1920 by 1080
    // gets "sd/" alone.
    if (frame.width >= kHdFrameEdge || frame.height >= kHdFrameEdge) {
        paths = {"hd/", "sd/"};
    } else {
        paths = {"sd/"};
    }
    for (const char* folder : {"data/", "soundbg/", "soundui/", "soundmake/", "soundspa/", "sound2/"}) {
        paths.emplace_back(folder);
    }
    return paths;
}

}  // namespace

void GameApplication::prefetchFirstFrame(int frameWidth, int frameHeight) {
    // The paths must be set before the pictures are requested, since the launch sets its own only
    // later.
    engine::FileUtils::getInstance()->setSearchPaths(
        searchPathsFor(engine::Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight))));
    Loading::prefetchPictures();
}

bool GameApplication::applicationDidFinishLaunching() {
    if (!DataFolder::prepare()) return false;

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Sound is switched on once, while the marker is unset; later launches keep the player's
    // stored choice.
    if (!settings->getBoolForKey("kIs_Loaded")) {
        settings->setBoolForKey("kIs_Loaded", true);
        settings->setBoolForKey("kIs_Sound", true);
        settings->flush();
    }

    float volume = settings->getBoolForKey("kIs_Sound") ? 1.0f : 0.0f;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(volume);
    audio->setEffectsVolume(volume);

    UserManager::getInstance()->setModelid(1);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view that the director already has is kept; a window is created only when there is none.
    if (!view) {
        view = engine::GLView::createWithWindow("My Game", static_cast<int>(kDesignWidth),
                                                static_cast<int>(kDesignHeight));
        if (!view) {
            engine::logError("APP: no view could be created");
            return false;
        }
        director->setOpenGLView(view);
    }

    engine::Size frame = view->getFrameSize();
    // This must run before getRealDesignSize, whose result sets the view's design resolution.
    ZRVisibleRect::setupVisibleRect(frame, engine::Size(kDesignWidth, kDesignHeight));
    engine::Size real = ZRVisibleRect::getRealDesignSize();
    view->setDesignResolutionSize(real.width, real.height, engine::ResolutionPolicy::NO_BORDER);

    // Set before the loading scene is built, so its files are looked up in the folders chosen for
    // the real frame.
    engine::FileUtils::getInstance()->setSearchPaths(searchPathsFor(frame));

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    engine::Scene* scene = engine::Scene::create();
    // Without a loading node the scene still runs, but empty.
    if (engine::Node* loading = Loading::scene()) scene->addChild(loading);
    director->runWithScene(scene);

    MyAdManager::getInstance()->initAd();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
}
