/*
 * Plays a list of scripted commands against the running director: touches, the back key, waits,
 * background switches, screenshots and scene checks. Commands run strictly in order, and injected
 * input is followed by a turn of the main loop so the game can act on it before the next command.
 * A failed screenshot or scene check ends the run at once with its own result, while a director
 * that is ending stops it early as finished.
 */
#include "platform/SessionRunner.h"

#include <cmath>

#include "base/Director.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Trace.h"
#include "platform/GLView.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"

namespace engine {

namespace {

enum Phase { Began = 0, Moved = 1, Ended = 2 };

int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds / SessionRunner::kFrameSeconds));
}

}  // namespace

SessionRunner::SessionRunner(std::vector<SessionCommand> commands, Hooks hooks)
    : _commands(std::move(commands)), _hooks(std::move(hooks)) {}

bool SessionRunner::ended() const {
    return Director::getInstance()->isEnding();
}

void SessionRunner::frames(int count) {
    Director* director = Director::getInstance();
    // The end is tested before each frame, so a game that quits during a long wait is not run
    // further.
    for (int i = 0; i < count && !ended(); ++i) director->mainLoop();
}

bool SessionRunner::shot(const std::string& path) {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return false;
    // Draws the scene afresh so there is a current picture to read, without a turn of the main
    // loop.
    director->drawScene();
    Size frame = view->getFrameSize();
    Image* image = Renderer::getInstance()->readScreen(0, 0, static_cast<int>(frame.width),
                                                       static_cast<int>(frame.height));
    if (!image || !image->saveToFile(path, true)) {
        logError("SESSION: cannot write the screenshot %s", path.c_str());
        return false;
    }
    // Recorded only once the file is written, so the trace lists no shot that failed.
    Trace::instance().record("shot", {{"file", path}});
    return true;
}

SessionRunner::Result SessionRunner::run(const std::string& shotDir) {
    Director* director = Director::getInstance();
    for (const SessionCommand& c : _commands) {
        // An ending game is no failure: the commands left, scene checks included, are skipped and
        // the result is Finished.
        if (ended()) break;
        switch (c.kind) {
            case SessionCommand::Kind::Wait:
                frames(framesFor(c.seconds));
                break;
            case SessionCommand::Kind::Tap:
                director->injectTouch(Began, Vec2(c.x1, c.y1));
                // A frame between press and release lets the game see them apart.
                frames(1);
                director->injectTouch(Ended, Vec2(c.x1, c.y1));
                frames(1);
                break;
            case SessionCommand::Kind::Drag: {
                // At least one step, so a drag of no duration still reaches its end and the
                // division below is never by zero.
                int steps = std::max(1, framesFor(c.seconds));
                director->injectTouch(Began, Vec2(c.x1, c.y1));
                frames(1);
                for (int i = 1; i <= steps; ++i) {
                    // The fraction runs from 1 / steps up to 1. From x = 100 to 300 in 4 steps the
                    // moves are at 150, 200, 250 and 300, so the release comes where the last move
                    // was.
                    float f = static_cast<float>(i) / steps;
                    director->injectTouch(Moved, Vec2(c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f));
                    frames(1);
                }
                director->injectTouch(Ended, Vec2(c.x2, c.y2));
                frames(1);
                break;
            }
            // Down, Move and Up are the parts of a gesture given singly; the touch stays down
            // across other commands until an Up.
            case SessionCommand::Kind::Down:
                director->injectTouch(Began, Vec2(c.x1, c.y1));
                frames(1);
                break;
            case SessionCommand::Kind::Move:
                director->injectTouch(Moved, Vec2(c.x1, c.y1));
                frames(1);
                break;
            case SessionCommand::Kind::Up:
                director->injectTouch(Ended, Vec2(c.x1, c.y1));
                frames(1);
                break;
            case SessionCommand::Kind::KeyBack:
                // The same code as GLView::kKeyBack. Press and release both go in before a single
                // frame.
                director->injectKey(6, true);
                director->injectKey(6, false);
                frames(1);
                break;
            case SessionCommand::Kind::Background:
                // Written before the hook runs, so whatever the hook records follows it. The hook
                // is optional; the frame runs regardless.
                Trace::instance().record("background");
                if (_hooks.background) _hooks.background();
                frames(1);
                break;
            case SessionCommand::Kind::Foreground:
                Trace::instance().record("foreground");
                if (_hooks.foreground) _hooks.foreground();
                frames(1);
                break;
            case SessionCommand::Kind::Shot: {
                std::string path = c.text;
                // With shotDir "out", "a.png" becomes "out/a.png", while a path starting with a
                // slash is kept as it is.
                if (!shotDir.empty() && !path.empty() && path[0] != '/') path = shotDir + "/" + path;
                if (!shot(path)) return Failed;
                break;
            }
            case SessionCommand::Kind::ExpectScene: {
                // No frame is run here, so the check sees the scene the previous command left.
                // Without the hook the name is empty, which matches only an empty expectation.
                std::string running = _hooks.sceneName ? _hooks.sceneName() : std::string();
                if (running != c.text) {
                    logError("SESSION: line %d expected scene %s but %s is running", c.line, c.text.c_str(),
                             running.empty() ? "no scene" : running.c_str());
                    Trace::instance().record("expect-failed", {{"expected", c.text}, {"running", running}});
                    return ExpectationFailed;
                }
                break;
            }
        }
    }
    return Finished;
}

}  // namespace engine
