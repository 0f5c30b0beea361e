#pragma once

// Brush painting the way the make-up scene does it, with the workload of the peer
// programs dabs_sdl and dabs_gles2: a 720 x 1280 canvas on screen, a 64-point soft
// brush, `dabs` a frame (`--dabs`, 200 unless given) along a long sweeping stroke (one
// every 4 points, the leftover distance carried from one touch-move segment to the
// next), painted through the painter as the make-up scene paints a stroke, the canvas
// shown each frame and a 1 x 1 read-back at the end of it. Prints `RESULT name=dabs ...`.
// False on failure.
bool runDabsBenchmark(int dabs = 200, int frames = 300, int warmup = 10);
