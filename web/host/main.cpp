// The browser host: the page (web/page/page.js) fetches the content and starts this
// with the frame size in canvas pixels and what to run; the game then makes one frame
// per animation frame of the page.
//
//   --frame WxH      the canvas in pixels (CSS size times the device pixel ratio)
//   --script FILE    a scripted session on the fixed 1/60 s clock, as the desktop's
//   --bench          the scene frame times as RESULT lines
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "BrowserStorage.h"
#include "GameApplication.h"
#include "PageBridge.h"
#include "WebBench.h"
#include "engine/app/Director.h"
#include "engine/app/SessionRunner.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SessionScript.h"
#include "platform/SystemFunctionManager.h"
#include "platform/web/WebHost.h"

namespace {

constexpr char kAssets[] = "/assets/";
constexpr char kWritable[] = "/data/";
constexpr char kPictures[] = "/pictures/";
// A scripted session runs faster than real time while frames take less than this.
constexpr double kScriptBudgetMs = 12.0;

struct Options {
    int width = 640;
    int height = 960;
    std::string script;
    bool bench = false;
};

struct Host {
    Options options;
    std::unique_ptr<GameApplication> app;
    std::unique_ptr<engine::SessionRunner> runner;
    std::unique_ptr<WebBench> bench;
    bool shownFirstFrame = false;
};

Host gHost;

bool parseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frame" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &out.width, &out.height) != 2 || out.width <= 0 ||
                out.height <= 0) {
                return false;
            }
        } else if (arg == "--script" && hasValue) {
            out.script = argv[++i];
        } else if (arg == "--bench") {
            out.bench = true;
        } else {
            return false;
        }
    }
    return true;
}

void finish(int status) {
    emscripten_cancel_main_loop();
    engine::Trace::instance().close();
    page::setExit(status);
    page::setStatus("done");
}

void frame() {
    engine::Director* director = engine::Director::getInstance();
    if (gHost.bench) {
        if (!gHost.bench->advance()) finish(gHost.bench->succeeded() ? 0 : 1);
    } else if (gHost.runner) {
        const double start = emscripten_get_now();
        bool more = true;
        do {
            more = gHost.runner->advance();
        } while (more && emscripten_get_now() - start < kScriptBudgetMs);
        if (!more) {
            finish(gHost.runner->result());
            return;
        }
    } else {
        director->mainLoop();
        if (director->isEnding()) {
            finish(0);
            return;
        }
    }
    if (!gHost.shownFirstFrame) {
        gHost.shownFirstFrame = true;
        page::setStatus("running");
    }
}

bool startScript() {
    std::string source = engine::FileUtils::getInstance()->getStringFromFile(gHost.options.script);
    std::vector<engine::SessionCommand> commands;
    std::string error;
    if (source.empty() || !engine::parseSessionScript(source, commands, error)) {
        page::setStatus("error", "The session script " + gHost.options.script + " cannot be run: " +
                                     (source.empty() ? std::string("it is empty") : error));
        page::setExit(2);
        return false;
    }
    engine::SessionRunner::Hooks hooks;
    hooks.background = [] { engine::Application::getInstance()->applicationDidEnterBackground(); };
    hooks.foreground = [] { engine::Application::getInstance()->applicationWillEnterForeground(); };
    hooks.sceneName = [] { return engine::Director::getInstance()->getShownSceneName(); };
    hooks.shotTaken = [](const std::string& name, const std::string& path) {
        page::handOverShot(name, path);
    };
    gHost.runner = std::make_unique<engine::SessionRunner>(std::move(commands), hooks);
    gHost.runner->start("/shots");
    engine::FileUtils::getInstance()->createDirectory("/shots");
    return true;
}

void launch() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view =
        engine::GLView::createWithWindow("Lumora", gHost.options.width, gHost.options.height);
    if (!view) {
        page::setStatus("error", "This browser cannot draw the game: WebGL is not available.");
        return;
    }
    director->setOpenGLView(view);
    SystemFunctionManager::getInstance()->setHost(std::make_unique<WebHost>());
    const bool scripted = !gHost.options.script.empty() || gHost.options.bench;
    if (scripted) director->setFixedTimeStep(engine::SessionRunner::kFrameSeconds);

    gHost.app = std::make_unique<GameApplication>();
    if (gHost.options.bench) {
        gHost.bench = std::make_unique<WebBench>();
    } else if (!gHost.app->applicationDidFinishLaunching()) {
        page::setStatus("error", "The game could not start; the browser console tells why.");
        return;
    }
    if (!gHost.options.script.empty() && !startScript()) return;
    emscripten_set_main_loop(frame, 0, false);
}

}  // namespace

// The browser's back navigation (page.js), as the back key of a phone.
extern "C" EMSCRIPTEN_KEEPALIVE void lumoraBackKey() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) return;
    director->injectKey(engine::GLView::kKeyBack, true);
    director->injectKey(engine::GLView::kKeyBack, false);
}

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv, gHost.options)) {
        page::setStatus("error", "The page started the game with arguments it does not know.");
        return 2;
    }
    // This C library starts with a umask of 0777, which would write every file without
    // any permission, unreadable on the next visit; a desktop's usual mask instead.
    ::umask(022);
    engine::Trace::instance().openSink([](const std::string& line) { page::appendTrace(line); });
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(kAssets);
    files->setWritablePath(kWritable);
    files->setPicturesPath(kPictures);
    storage::mount(kWritable, launch);
    return 0;
}
