/*
 * Supplies a scripted walk through the game's scenes and the launch and teardown around it.
 * gameSceneChanges only builds the list: nothing moves until a caller invokes an entry's move, and
 * `to` names the scene that move should lead to. playLaunchedGame gives the caller's function a
 * running game to do that in. The moves act on shared managers or on the layer running at that
 * moment, so they have to be played in list order, with each change finished before the next move.
 */
#include "BenchWalk.h"

#include <cstdlib>

#include "BenchDataFolder.h"
#include "BenchFrames.h"
#include "GameApplication.h"

#include "Scene/Dress.h"
#include "Scene/Make.h"
#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "Utils/UserManager.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"

namespace {

// Gives null when no scene runs or the layer has another type, so a move made in the wrong scene
// does nothing.
template <typename LayerType>
LayerType* runningLayer(const char* name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<LayerType*>(scene->getChildByName(name)) : nullptr;
}

}  // namespace

std::vector<SceneChange> gameSceneChanges() {
    ControlManager* go = ControlManager::getInstance();
    auto spa = [go] {
        // The walk skips the tap that chooses a princess, so the model is set here before the spa
        // opens.
        UserManager::getInstance()->setModelid(1);
        go->goSpa();
    };
    // The make-up scene's next button, pressed until its last page takes the photo.
    auto makeDone = [] {
        if (Make* make = runningLayer<Make>("Make"))
            for (int page = 0; page < 16; ++page) make->nextAction();
    };
    auto dressDone = [] {
        if (Dress* dress = runningLayer<Dress>("Dress")) dress->nextAction();
    };
    // Home: the home button, its question answered yes, or back on the character choice.
    auto home = [] { MyAdManager::getInstance()->backHome(); };
    // Order matters: makeDone needs Make running and dressDone needs Dress, so those entries
    // follow one that leads there. A scene named twice in a row, such as Spa after Spa, is entered
    // again from itself.
    return {
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Make", [go] { go->goMake(); }},
        {"Dress", makeDone},
        {"Make", [go] { go->goMake(); }},
        {"Dress", makeDone},
        {"Dress", [go] { go->goDress(); }},
        {"ShowModel", dressDone},
        {"Dress", [go] { go->goDress(); }},
        {"ShowModel", dressDone},
        {"AlbumScene", [go] { go->goAlbum(); }},
        {"ShowModel", [go] { go->goShow(); }},
        {"AlbumScene", [go] { go->goAlbum(); }},
        {"Home", home},
        {"Select", [go] { go->goSelect(); }},
        {"Home", home},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Home", home},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Home", home},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Dress", makeDone},
        {"Home", home},
        {"Select", [go] { go->goSelect(); }},
        {"Spa", spa},
        {"Make", [go] { go->goMake(); }},
        {"Dress", makeDone},
        {"ShowModel", dressDone},
        {"Home", home},
    };
}

bool playLaunchedGame(const std::function<bool()>& play) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!benchGameView()) return false;
    // Lives outside the inner block, so the folder is still there while app is destroyed.
    BenchDataFolder folder(true);
    if (!folder.ready()) return false;
    bool ok = true;
    {
        GameApplication app;
        // play is skipped when the launch fails, but the teardown below runs either way.
        ok = app.applicationDidFinishLaunching() && play();
        // An empty scene takes the game scene's place and the pool is drained while app still
        // exists, so objects released here go before the application does.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::AutoreleasePool::instance().drain();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
    return ok;
}
