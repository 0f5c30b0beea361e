/*
 * Plays a scripted session: plan() expands the commands into a flat list of steps, each an
 * optional action and a number of frames, and advance() works through that list on the Director.
 * start() must come before advance(), as it builds the steps and clears the cursor; run() does
 * both and loops to the end. The first action that does not return Finished stops the session, and
 * its result is what run() returns.
 */
#include "engine/app/SessionRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureWriter.h"

namespace engine {

namespace {

// Rounds to the nearest frame, so 1.4 frames' worth of time gives 1 and anything under half a
// frame gives 0.
int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds / SessionRunner::kFrameSeconds));
}

}  // namespace

SessionRunner::SessionRunner(std::vector<SessionCommand> commands, Hooks hooks)
    : _commands(std::move(commands)), _hooks(std::move(hooks)) {}

// The Director keeps this flag until its reset(), so a session started while it is set plays no
// step.
bool SessionRunner::ended() const {
    return Director::getInstance()->isEnding();
}

bool SessionRunner::shot(const std::string& name, const std::string& path) {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return false;
    // Undrawn frames leave the screen behind, so the scene is drawn here before it is read back.
    // No time passes, and the picture shows the state the last step left.
    director->drawScene();
    Image* image = view->readShownPicture();
    if (!image || !image->saveToFile(path, true)) {
        logError("SESSION: cannot write the screenshot %s", path.c_str());
        return false;
    }
    // Recorded, and the hook told, only once the picture is saved.
    Trace::instance().record("shot", {{"file", path}});
    if (_hooks.shotTaken) _hooks.shotTaken(name, path);
    return true;
}

// Only queues steps; nothing is played yet. The actions copy the command's values, but some hold
// `this`, so the runner must stay in place while its steps are played.
void SessionRunner::plan(const SessionCommand& c, const std::string& shotDir) {
    Director* director = Director::getInstance();
    auto touch = [director](TouchPhase phase, float x, float y) {
        return [director, phase, x, y] {
            director->injectTouch(phase, Vec2(x, y));
            // Finished even when the Director ignores the touch, as it does during a transition.
            return Finished;
        };
    };
    switch (c.kind) {
        case SessionCommand::Kind::Wait:
            // No action with a frame count above zero marks a wait, which advance() looks for.
            _steps.push_back({nullptr, framesFor(c.seconds)});
            break;
        case SessionCommand::Kind::Tap:
            _steps.push_back({touch(TouchPhase::Began, c.x1, c.y1), 1});
            // A step of its own, so one frame runs with the finger down.
            _steps.push_back({touch(TouchPhase::Ended, c.x1, c.y1), 1});
            break;
        case SessionCommand::Kind::Drag: {
            // At least one move, so a drag of no duration still travels to its end point.
            int steps = std::max(1, framesFor(c.seconds));
            _steps.push_back({touch(TouchPhase::Began, c.x1, c.y1), 1});
            for (int i = 1; i <= steps; ++i) {
                // Counting from 1 puts the last move on the end point: from x 100 to 300 in 4
                // steps gives 150, 200, 250, 300. The cast keeps the division from being a
                // whole-number one.
                float f = static_cast<float>(i) / steps;
                _steps.push_back(
                    {touch(TouchPhase::Moved, c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f), 1});
            }
            _steps.push_back({touch(TouchPhase::Ended, c.x2, c.y2), 1});
            break;
        }
        case SessionCommand::Kind::Down:
            _steps.push_back({touch(TouchPhase::Began, c.x1, c.y1), 1});
            break;
        case SessionCommand::Kind::Move:
            _steps.push_back({touch(TouchPhase::Moved, c.x1, c.y1), 1});
            break;
        case SessionCommand::Kind::Up:
            _steps.push_back({touch(TouchPhase::Ended, c.x1, c.y1), 1});
            break;
        case SessionCommand::Kind::Click: {
            // Through the window, as a mouse would: it lands wherever the window shows that point.
            const float x = c.x1, y = c.y1;
            _steps.push_back({[director, x, y] {
                                  // The view is looked up when the step plays. Without one the
                                  // click does nothing and still counts as finished, while a
                                  // resize fails.
                                  if (GLView* view = director->getOpenGLView())
                                      view->pressInWindow(x, y, true);
                                  return Finished;
                              },
                              1});
            _steps.push_back({[director, x, y] {
                                  if (GLView* view = director->getOpenGLView())
                                      view->pressInWindow(x, y, false);
                                  return Finished;
                              },
                              1});
            break;
        }
        case SessionCommand::Kind::Resize: {
            const int w = static_cast<int>(c.x1), h = static_cast<int>(c.y1);
            _steps.push_back({[director, w, h] {
                                  GLView* view = director->getOpenGLView();
                                  return view && view->resizeWindow(w, h) ? Finished : Failed;
                              },
                              1});
            break;
        }
        case SessionCommand::Kind::KeyBack:
            _steps.push_back({[director] {
                                  // Both halves go out in one step, with no frame between press
                                  // and release.
                                  director->injectKey(6, true);
                                  director->injectKey(6, false);
                                  return Finished;
                              },
                              1});
            break;
        case SessionCommand::Kind::Background:
            _steps.push_back({[this] {
                                  Trace::instance().record("background");
                                  // The Director is not told from here; without a hook the step
                                  // only leaves its trace record.
                                  if (_hooks.background) _hooks.background();
                                  return Finished;
                              },
                              1});
            break;
        case SessionCommand::Kind::Foreground:
            _steps.push_back({[this] {
                                  Trace::instance().record("foreground");
                                  if (_hooks.foreground) _hooks.foreground();
                                  return Finished;
                              },
                              1});
            break;
        case SessionCommand::Kind::Shot: {
            std::string path = c.text;
            // With "out" as the directory, "a.png" becomes "out/a.png", while "/tmp/a.png" stays
            // as it is. The hook gets the name as the command gave it.
            if (!shotDir.empty() && !path.empty() && path[0] != '/') path = shotDir + "/" + path;
            std::string name = c.text;
            // Zero frames: shots in a row picture the same moment.
            _steps.push_back({[this, name, path] { return shot(name, path) ? Finished : Failed; }, 0});
            break;
        }
        case SessionCommand::Kind::ExpectScene: {
            std::string expected = c.text;
            int line = c.line;
            _steps.push_back({[this, expected, line] {
                                  // Without a hook the name is empty, which matches only an empty
                                  // expectation.
                                  std::string running = _hooks.sceneName ? _hooks.sceneName() : std::string();
                                  if (running == expected) return Finished;
                                  logError("SESSION: line %d expected scene %s but %s is running", line,
                                           expected.c_str(), running.empty() ? "no scene" : running.c_str());
                                  Trace::instance().record("expect-failed",
                                                           {{"expected", expected}, {"running", running}});
                                  return ExpectationFailed;
                              },
                              0});
            break;
        }
    }
}

void SessionRunner::start(const std::string& shotDir) {
    _steps.clear();
    for (const SessionCommand& c : _commands) plan(c, shotDir);
    _next = 0;
    _acted = false;
    _framesMade = 0;
    _result = Finished;
    GLView* view = Director::getInstance()->getOpenGLView();
    // Offscreen frames go undrawn to save the work, since shot() draws for itself.
    _drawFrames = !view || !view->isOffscreen();
}

// Makes at most one frame a call, and returns true if it made one. A tap takes three calls: began
// and a frame, ended and a frame, then false. Steps of zero frames are passed through within a
// call.
bool SessionRunner::advance() {
    while (_next < _steps.size() && !ended()) {
        Step& step = _steps[_next];
        if (!_acted) {
            // Keeps the action from running again when later calls make the step's remaining
            // frames.
            _acted = true;
            Result result = step.action ? step.action() : Finished;
            if (result != Finished) {
                _result = result;
                // Moving past the last step makes later calls return false too.
                _next = _steps.size();
                return false;
            }
        }
        // Asked again because the action itself may have ended the game.
        if (_framesMade < step.frames && !ended()) {
            Director* director = Director::getInstance();
            if (_drawFrames) {
                director->mainLoop();
            } else {
                director->mainLoopUndrawn();
            }
            ++_framesMade;
            return true;
        }
        // A session plays its waits far faster than real time: what the picture writer
        // would have finished in that time is finished before the next move.
        if (!step.action && step.frames > 0) PictureWriter::instance().waitForAll();
        ++_next;
        _acted = false;
        _framesMade = 0;
    }
    return false;
}

// Also returns Finished when the game ended before all steps were played.
SessionRunner::Result SessionRunner::run(const std::string& shotDir) {
    start(shotDir);
    while (advance()) {
    }
    return _result;
}

}  // namespace engine
