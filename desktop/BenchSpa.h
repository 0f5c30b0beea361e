#pragma once

// The spa scene at 720 x 1280 (or the --size given) with a tool being dragged over the face: the foam laid
// along a sweep, then the sponge wiping it with its bubbles. Launches the game in a
// folder of its own, builds the scene and times every frame until its pixels are on
// screen. Prints
//   RESULT name=scene:Spa build_ms=N frame_ms_median=N frame_ms_p99=N rss_mb=N
// False when the scene cannot be built or its drag paints nothing.
bool runSpaBenchmark(int frames = 300, int warmup = 10);
