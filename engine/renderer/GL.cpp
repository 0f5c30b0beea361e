#include "engine/renderer/GL.h"

#include "engine/base/Log.h"

namespace engine {

bool checkGLError(const char* where) {
    bool clean = true;
    // GL may hold several error flags; a bounded loop guards against a lost context
    // that reports errors forever.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        logError("RENDERER: GL error 0x%04X at %s", error, where);
        clean = false;
    }
    return clean;
}

unsigned takeGLError() {
    return glGetError();
}

}  // namespace engine
