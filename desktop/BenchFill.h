#pragma once

// The fill rate the frame budget is spent on, at 720 x 1280 headless: one full-screen quad
// drawn and waited for, in each of a few kinds (opaque or blended, 1:1 or magnified from
// the art's 640-wide size), and one screen copied from a render target into a texture.
// Prints `RESULT name=fill opaque_ms=N opaque_magnified_ms=N blended_magnified_ms=N
// blended_magnified_nearest_ms=N copy_ms=N`, medians. False on failure.
bool runFillBenchmark(int frames = 120);
