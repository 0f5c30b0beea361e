#pragma once

#include <functional>
#include <string>
#include <vector>

// View and frame timing shared by the benchmarks.

namespace engine {
class GLView;
}

// The Director's view when it is an offscreen one with a `width` x `height` frame, else a new
// offscreen view of that frame handed to the Director. One GL context serves a whole run: the
// engine's caches hold objects of the first, and a second offscreen view in one process does
// not draw. The Director is put on the fixed 1/60 s clock. Null when no view can be made.
engine::GLView* benchView(int width, int height);
// The view the game would make for the benchmarks' window (`--size`): a portrait window is the
// frame, a landscape one shows the frame as a portrait column in its middle, the surround round
// it. Null when no view can be made.
engine::GLView* benchGameView();

// Runs `input` (the frame's touches, which paint), then one frame of the Director, and
// waits until it is drawn (a 1 x 1 read-back waits for the rasterizer); milliseconds.
// With `whole` the screen is drawn whole, as after a scene change or in a window, instead
// of only what changed since the last frame.
double timedFrame(bool whole = false, const std::function<void()>& input = {});

// The window the scene benchmarks run in: 720 x 1280 unless set (`--bench ... --size`), as
// the game's `--size` gives it.
void setBenchWindowSize(int width, int height);
int benchWindowWide();
int benchWindowHigh();
// The screen the game is laid out for in that window (GLView::portraitFrame).
int benchScreenWide();
int benchScreenHigh();

// The value below which `fraction` of `values` lie (0 for none).
double percentile(std::vector<double> values, double fraction);

// Resident memory of this process in megabytes.
double residentMegabytes();

// Frame times as RESULT fields: "frame_ms_median=.. frame_ms_p99=.." of the frames drawn
// as the game draws them, then "full_frame_ms_median=.. full_frame_ms_p99=.." of the
// frames drawn whole, and "full_frame_screens=.." the median fill of the whole frames timed
// since the last call, in screens (each layer of overdraw counts).
std::string frameFields(const std::vector<double>& frames, const std::vector<double>& wholeFrames);
