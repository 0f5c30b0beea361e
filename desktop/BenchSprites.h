#pragma once

// 2,000 moving, rotating, alpha-blended 64 x 64 sprites at 720 x 1280, the workload of
// the peer program sprites_sdl; prints `RESULT name=sprites ...`. False on failure.
bool runSpritesBenchmark(int sprites = 2000, int frames = 300, int warmup = 10);
