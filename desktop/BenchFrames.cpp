/*
 * Holds the benchmarks' window size and the fill samples of whole frames in file-level state, and
 * builds the offscreen view, the frame timer and the statistics on them. timedFrame() adds a
 * sample for each whole frame; frameFields() reports their median and empties the list, so a
 * report belongs after each measured scene, or its samples run into the next one's. A new window
 * size reaches a view only through a later benchGameView() call.
 */
#include "BenchFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "ProcessMemory.h"
#include "engine/app/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace {
int gWindowWide = 720, gWindowHigh = 1280;
// Screens of fill of each whole frame timed since the last report.
std::vector<double> gWholeScreens;
}  // namespace

void setBenchWindowSize(int width, int height) {
    gWindowWide = width;
    gWindowHigh = height;
}

int benchWindowWide() {
    return gWindowWide;
}

int benchWindowHigh() {
    return gWindowHigh;
}

int benchScreenWide() {
    return static_cast<int>(engine::GLView::portraitFrame(gWindowWide, gWindowHigh).width);
}

int benchScreenHigh() {
    return static_cast<int>(engine::GLView::portraitFrame(gWindowWide, gWindowHigh).height);
}

namespace {
engine::GLView* offscreenView(int width, int height, engine::Size surface) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view || !view->isOffscreen() || view->getFrameSize() != engine::Size(width, height)) {
        view = engine::GLView::createOffscreen(width, height, surface);
        if (!view) return nullptr;
        director->setOpenGLView(view);
    }
    // Set on a reused view's Director as well, so animation advances equally per frame however
    // long the frame took.
    director->setFixedTimeStep(1.0 / 60.0);
    return view;
}
}  // namespace

engine::GLView* benchView(int width, int height) {
    return offscreenView(width, height, {});
}

engine::GLView* benchGameView() {
    const engine::Size window(static_cast<float>(gWindowWide), static_cast<float>(gWindowHigh));
    return offscreenView(benchScreenWide(), benchScreenHigh(), window);
}

double timedFrame(bool whole, const std::function<void()>& input) {
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const auto start = std::chrono::steady_clock::now();
    if (input) input();
    // Comes after the input and before the main loop, so that the frame about to be drawn is the
    // whole one.
    if (whole) renderer->invalidateScreen();
    engine::Director::getInstance()->mainLoop();
    renderer->readScreen(0, 0, 1, 1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (whole) {
        // Pixels of one screen, multiplied as doubles. At 720 x 1280 that is 921600, so 2304000
        // pixels filled count as 2.5 screens.
        const double screen =
            static_cast<double>(renderer->screenPixelsWide()) * renderer->screenPixelsHigh();
        gWholeScreens.push_back(renderer->pixelsFilledLastFrame() / screen);
    }
    return ms;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank, rounded: 150 values at 0.99 give 0.99 * 149 + 0.5 = 148.01, index 148. With
    // four values the median is index 2, the upper middle one. The sort works on the function's
    // own copy, so callers keep their order.
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    return values[index];
}

double residentMegabytes() {
    return ProcessMemory::residentNow();
}

std::string frameFields(const std::vector<double>& frames, const std::vector<double>& wholeFrames) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "frame_ms_median=%.2f frame_ms_p99=%.2f full_frame_ms_median=%.2f full_frame_ms_p99=%.2f "
                  "full_frame_screens=%.2f",
                  percentile(frames, 0.5), percentile(frames, 0.99), percentile(wholeFrames, 0.5),
                  percentile(wholeFrames, 0.99), percentile(gWholeScreens, 0.5));
    gWholeScreens.clear();
    return text;
}
