#pragma once

// Walks through every scene change the game makes (the changes benchmark's play-through,
// every fade with it) at 720 x 1280 (or the --size given) headless, measuring the resident
// set every frame. Prints `RESULT name=memory peak_rss_mb=N settled_rss_mb=N peak_at=<change>`
// (the peak is the higher of the kernel's high-water mark, which counts the launch and
// moments between frames too, and the highest frame; settled is after two seconds on the
// title at the end), then `RESULT name=memory:peak ...` and
// `RESULT name=memory:settled ...` with what the memory held at the highest frame and at
// the end (ProcessMemory::fields). False on failure.
bool runMemoryBenchmark();
