#pragma once

// The make-up scene at 720 x 1280 (or the --size given) with a stroke in progress. Launches the game into a
// temporary folder, builds the scene cold, picks the face-paint brush and drags its held
// picture over the face: first one 12-point finger move a frame (the frame times), then
// fifty 64-point moves a frame, four dabs each (the painting throughput). Prints
//   RESULT name=scene:Make build_ms=N frame_ms_median=N frame_ms_p99=N
//          full_frame_ms_median=N full_frame_ms_p99=N rss_mb=N dabs=N dabs_per_sec=N
// (every other frame of the slow stroke is drawn whole: the full_frame figures).
// False when the scene cannot be built or the strokes leave the canvas bare.
bool runMakeBenchmark(int frames = 300, int warmup = 10);
