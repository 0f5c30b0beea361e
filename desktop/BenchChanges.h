#pragma once

// Plays every scene change the game makes, in the order of a play-through with its
// back and reset moves, at 720 x 1280 (or the --size given) headless, its frames no more often
// than a 60 Hz display shows them, and times every frame of each:
// the frames from the player's move to the start of the change (a scene may wait a moment
// before it leaves), the frame the change starts in (the tap, which builds the next scene),
// every frame of the fade, the midpoint (the first frame to show the new scene), the frame
// the fade ends in and the one after. Prints one `RESULT name=change:<From>><To> build_ms=N lead_ms_max=N
// tap_ms=N fade_ms_median=N fade_ms_p99=N fade_ms_max=N midpoint_ms=N end_ms=N after_ms=N`
// line a change and a last
// `RESULT name=changes worst_ms=N worst=<change> build_ms_max=N` line, build_ms being the next
// scene's construction alone, without the frame that first draws it. False on failure.
bool runChangesBenchmark();
