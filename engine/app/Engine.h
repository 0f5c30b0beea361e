#pragma once

namespace engine {

class GLView;

// The engine's lifetime in one process. init() hands the Director its view on a clock
// at zero; shutdown() ends the running scene and puts every service of the engine back
// in the state of a fresh start: the Director (clock, scheduler, actions, listeners,
// view), the trace (closed, time zero), the audio device, the texture, sprite frame,
// animation and armature caches, the open fonts, the notification observers, the
// settings in memory and the file paths. Compiled shaders stay with the GL context.
// The view is only released, so whoever else holds it keeps it, context and all, and
// init() may take it again: a test program runs any number of tests on one view.
void init(GLView* view);
void shutdown();

}  // namespace engine
