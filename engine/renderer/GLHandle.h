#pragma once

#include <utility>

#include "engine/renderer/GL.h"

namespace engine {

// Move-only owner of one GL object name; deletes it (and tells the state cache) when
// it goes away. Name 0 means "nothing owned".
template <void (*Delete)(GLuint)>
class GLHandle {
public:
    GLHandle() = default;
    explicit GLHandle(GLuint name) : _name(name) {}
    GLHandle(const GLHandle&) = delete;
    GLHandle& operator=(const GLHandle&) = delete;
    GLHandle(GLHandle&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GLHandle& operator=(GLHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other._name, 0));
        return *this;
    }
    ~GLHandle() { reset(); }

    GLuint get() const { return _name; }
    explicit operator bool() const { return _name != 0; }
    void reset(GLuint name = 0) {
        if (_name) Delete(_name);
        _name = name;
    }
    // Forgets the name without deleting it: for objects that died with a lost context.
    void abandon() { _name = 0; }

private:
    GLuint _name = 0;
};

void deleteGLTexture(GLuint name);
void deleteGLBuffer(GLuint name);
void deleteGLFramebuffer(GLuint name);
void deleteGLRenderbuffer(GLuint name);
void deleteGLProgram(GLuint name);
void deleteGLShader(GLuint name);

using GLTexture = GLHandle<deleteGLTexture>;
using GLBuffer = GLHandle<deleteGLBuffer>;
using GLFramebuffer = GLHandle<deleteGLFramebuffer>;
using GLRenderbuffer = GLHandle<deleteGLRenderbuffer>;
using GLProgramObject = GLHandle<deleteGLProgram>;
using GLShader = GLHandle<deleteGLShader>;

}  // namespace engine
