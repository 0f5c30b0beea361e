#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Logs every pending GL error as "RENDERER: GL error 0x%04X at <where>"; returns true
// when there was none.
bool checkGLError(const char* where);
// Takes the oldest pending GL error flag; 0 when there is none.
unsigned takeGLError();

}  // namespace engine
