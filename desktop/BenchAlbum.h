#pragma once

// The album with `photos` photos for `lumora --bench scenes`, run after the show
// benchmarks have put their photos in it: rows are added (their pictures linked to the
// first photo's) up to `photos`, then the album is opened and shown:
// `RESULT name=album photos=N open_ms=N build_ms=N first_frame_ms=N ms_per_frame=N`.
// The rows and pictures it added are removed again. False on failure.
bool runAlbumBenchmark(int photos = 1000);
