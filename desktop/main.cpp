// The desktop host: parses the command line, makes the window (or an offscreen
// view), runs the application and, headless, a scripted session.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Allocator.h"
#include "Bench.h"
#include "BenchLaunch.h"
#include "CommandLine.h"
#include "DemoSession.h"
#include "GameApplication.h"
#include "RunFolders.h"
#include "Soak.h"
#include "engine/app/Director.h"
#include "engine/app/SessionRunner.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SessionScript.h"

namespace {

// An option left empty keeps the path FileUtils already has. main calls this a second time when no
// window can be made, after preparing the run folders for the demo.
void configureFiles(const CommandLine& cl) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!cl.assetsDir.empty()) files->setResourceRoot(cl.assetsDir);
    if (!cl.dataDir.empty()) files->setWritablePath(cl.dataDir);
    if (!cl.picturesDir.empty()) files->setPicturesPath(cl.picturesDir);
}

// The result becomes the exit status: 2 for a script that does not parse, otherwise whatever the
// runner returns.
int runScript(const std::string& source, const std::string& shotDir) {
    std::vector<engine::SessionCommand> commands;
    std::string error;
    if (!engine::parseSessionScript(source, commands, error)) {
        std::fprintf(stderr, "lumora: script %s\n", error.c_str());
        return 2;
    }
    engine::SessionRunner::Hooks hooks;
    // The hooks look up the application and the director when they are called, so building them
    // needs neither to be ready.
    hooks.background = [] { engine::Application::getInstance()->applicationDidEnterBackground(); };
    hooks.foreground = [] { engine::Application::getInstance()->applicationWillEnterForeground(); };
    hooks.sceneName = [] { return engine::Director::getInstance()->getShownSceneName(); };
    engine::SessionRunner runner(std::move(commands), hooks);
    return runner.run(shotDir);
}

}  // namespace

int main(int argc, char** argv) {
    configureAllocator();
    // Two marks are filled in below, once the view exists and once the application has launched,
    // and both go to reportFirstFrame.
    LaunchMarks launch;
    CommandLine cl;
    std::string error;
    // Exit status 2 stands for bad arguments, folders, scripts or trace paths; 1 stands for a
    // missing GL context or a failed launch.
    if (!parseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "lumora: %s\n\n%s", error.c_str(), usageText());
        return 2;
    }
    if (cl.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    engine::setLogVerbose(cl.verbose);
    if (cl.headless) {
        // The last argument 0 keeps a driver already chosen in the environment. SDL reads these
        // variables when it initialises, so they are set before a view is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // The demo, soaks and benchmarks start as a first launch in folders of their own, so
    // they never touch the player's settings or album and always play the same.
    RunFolders runFolders;
    if ((cl.demo || cl.soakEvents > 0 || !cl.bench.empty()) && !runFolders.prepare(cl)) return 2;
    configureFiles(cl);
    // Benchmarks leave here, before the trace, the view and the application of a normal run are
    // made.
    if (!cl.bench.empty()) return runBenchmarks(cl);

    if (!cl.trace.empty() && !engine::Trace::instance().open(cl.trace)) {
        std::fprintf(stderr, "lumora: cannot write the trace %s\n", cl.trace.c_str());
        return 2;
    }

    // A landscape window shows the game in a portrait column in its middle, as the
    // browser page does.
    const engine::Size window(static_cast<float>(cl.width), static_cast<float>(cl.height));
    // The frame is the area the game is laid out in; the window is the area around it. Both are
    // passed on to whichever view is made.
    const engine::Size frame = engine::GLView::portraitFrame(cl.width, cl.height);
    const int frameW = static_cast<int>(frame.width), frameH = static_cast<int>(frame.height);
    // Making the GL context takes a while: the first frame's pictures are decoded meanwhile.
    GameApplication::prefetchFirstFrame(frameW, frameH);
    engine::GLView* view = nullptr;
    if (!cl.headless) {
        view = engine::GLView::createWithWindow("Lumora", frameW, frameH, window);
        if (!view) {
            std::fprintf(stderr, "lumora: no display; playing the demo headless instead\n");
            // Setting headless as well turns on the fixed time step below. A soak, script or
            // first-frame option still wins over the demo, because those are tested first.
            cl.headless = cl.demo = true;
            // Here the last argument is 1: the driver that has just failed to give a window must
            // be replaced even if the environment named it.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // For an ordinary game launch this is the first call, as the check above skipped it.
            // The file paths were set from the player's folders by then, so configureFiles has to
            // run again.
            if (!runFolders.prepare(cl)) return 2;
            configureFiles(cl);
        }
    }
    // Reached without a view both by headless runs and by the fallback above.
    if (!view) view = engine::GLView::createOffscreen(frameW, frameH, window);
    if (!view) {
        std::fprintf(stderr, "lumora: no OpenGL ES 2 context could be made\n");
        return 1;
    }
    launch.viewMs = launch.now();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    // With a fixed step, game time does not depend on how long a frame takes to draw, so a
    // scripted session plays alike on slow and fast machines.
    if (cl.headless) director->setFixedTimeStep(engine::SessionRunner::kFrameSeconds);

    GameApplication app;
    if (!app.applicationDidFinishLaunching()) return 1;
    launch.appMs = launch.now();

    int status = 0;
    // The first mode that matches wins, so a command line with both a script and the demo runs the
    // script. The interactive loop is left for when none is asked for.
    if (cl.firstFrameFd >= 0) {
        status = reportFirstFrame(cl.firstFrameFd, launch);
    } else if (cl.soakEvents > 0) {
        status = Soak(cl.soakEvents, cl.soakSeed).run();
    } else if (!cl.script.empty()) {
        std::string source = engine::FileUtils::getInstance()->getStringFromFile(cl.script);
        // An empty script file is reported like an unreadable one, since both give an empty
        // string.
        if (source.empty()) {
            std::fprintf(stderr, "lumora: cannot read the script %s\n", cl.script.c_str());
            status = 2;
        } else {
            status = runScript(source, cl.outDir);
        }
    } else if (cl.demo) {
        status = runScript(demoSessionScript(cl.princess), cl.outDir);
        if (status == 0) {
            std::printf("lumora: demo screenshots are in %s, the exported photo in %s/Lumora\n",
                        cl.outDir.c_str(), cl.picturesDir.c_str());
        }
    } else {
        while (!director->isEnding()) director->mainLoop();
    }
    // Closed before the return, so the trace ends before the destructor of app runs.
    engine::Trace::instance().close();
    return status;
}
