#pragma once

#include <string>

// The built-in session `lumora --demo` plays, in the session-runner language: the intro,
// the title, the choice of `princess` (1 to 4), every spa tool, make-up with several tools
// and colours, every dress-up category, the show with a photo export, and the album. Each
// step leaves a numbered screenshot. Made once the screen is set up, it taps where the
// scenes place things on that screen, so it plays on any supported size.
std::string demoSessionScript(int princess);
