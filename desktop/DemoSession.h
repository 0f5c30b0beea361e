#pragma once

#include <string>

// The built-in session `lumora --demo` plays: a script in the session-runner language.
std::string demoSessionScript();
