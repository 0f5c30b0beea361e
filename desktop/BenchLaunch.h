#pragma once

#include <chrono>

// The moments of a launch, from the start of main(): the view made, the game launched
// (its first scene built), the first frame shown.
struct LaunchMarks {
    std::chrono::steady_clock::time_point mainStarted = std::chrono::steady_clock::now();
    double viewMs = 0.0;
    double appMs = 0.0;
    // Milliseconds since main() started.
    double now() const;
};

// Draws and presents the first frame, then writes the marks to `fd` as one line
// "view_ms=N app_ms=N frame_ms=N" and closes it. Returns the process's exit status.
int reportFirstFrame(int fd, LaunchMarks& marks);

// Launches the game in a new process again and again (headless, at the benchmark's
// size, in one data folder of its own, the first launch not counted), each until its
// first frame is shown, and times it from before the process is made. Prints
// `RESULT name=launch first_frame_ms_min=N first_frame_ms_median=N first_frame_ms_max=N
// before_main_ms=N view_ms=N app_ms=N frame_ms=N first_launch_ms=N runs=N`, the phases
// as medians. False on failure.
bool runLaunchBenchmark();
