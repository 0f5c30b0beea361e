#pragma once

// The show stage and the album for `lumora --bench scenes`, run after the other scenes
// (the launch has placed the database): the dress scene draws a dressed princess for
// the stage first; then `RESULT name=scene:ShowModel ...`, the photo export (capture
// to JPEG on disk, `exports` times: `RESULT name=export ms=N ms_max=N jpeg_kb=N`) and
// `RESULT name=scene:AlbumScene ...` over the photos just exported. Photos go to a
// pictures folder inside the writable directory. False on failure.
bool runShowBenchmarks(int frames, int warmup, int exports = 10);
