#pragma once

namespace engine {

// Gives the calling worker thread a lower priority than the main thread and the GL's
// own threads, so that on a machine with few cores the work it does for later frames
// (pictures decoded, files written) takes the time a frame leaves idle instead of
// slowing the frame being drawn. The step is taken from the thread's own priority, so a
// game started niced keeps its workers below its frames. Nothing where threads have no
// priorities of their own.
void lowerWorkerPriority();

// Names the calling worker thread (at most 15 characters), as process lists and
// debuggers show it.
void nameWorkerThread(const char* name);

}  // namespace engine
