#pragma once

#include "engine/base/Log.h"

// Reports a broken precondition of the painting engine through the engine's assertion
// log (message, source file, operation, line) and carries on. `file` names the module
// file without its extension, e.g. "Classes/Scribble/Scribble".
#define SCRIBBLE_ASSERT(cond, message, file)                                     \
    do {                                                                         \
        if (!(cond)) ::engine::logAssert((message), (file), __func__, __LINE__); \
    } while (0)
