/*
 * Deletes GL objects by name. Where the state cache tracks the kind of object, it forgets the name
 * first: GL may hand a deleted name out again, and a stale entry could pass for the new object.
 */
#include "engine/renderer/GLHandle.h"

#include "engine/renderer/GLStateCache.h"

namespace engine {

void deleteGLTexture(GLuint name) {
    GLStateCache::instance().forgetTexture(name);
    glDeleteTextures(1, &name);
}

void deleteGLBuffer(GLuint name) {
    GLStateCache::instance().forgetBuffer(name);
    glDeleteBuffers(1, &name);
}

void deleteGLFramebuffer(GLuint name) {
    GLStateCache::instance().forgetFramebuffer(name);
    glDeleteFramebuffers(1, &name);
}

void deleteGLRenderbuffer(GLuint name) {
    glDeleteRenderbuffers(1, &name);
}

void deleteGLProgram(GLuint name) {
    GLStateCache::instance().forgetProgram(name);
    glDeleteProgram(name);
}

void deleteGLShader(GLuint name) {
    glDeleteShader(name);
}

}  // namespace engine
