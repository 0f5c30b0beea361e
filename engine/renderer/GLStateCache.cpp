/*
 * Filters GL state changes: a setter compares its arguments with the values last sent, returns
 * when they match, and otherwise makes the GL call and records what it sent. The single instance
 * starts out invalidated, with sentinels for unknown state, so the first request reaches GL even
 * if it asks for GL's default. The forget methods take deleted names out of the record, because GL
 * may give the same name to a new object, whose first bind would then be skipped.
 */
#include "engine/renderer/GLStateCache.h"

#include <algorithm>
#include <iterator>

namespace engine {

GLStateCache& GLStateCache::instance() {
    static GLStateCache cache;
    return cache;
}

GLStateCache::GLStateCache() {
    invalidate();
}

void GLStateCache::invalidate() {
    _program = kUnknown;
    _activeUnit = -1;
    std::fill(std::begin(_textures), std::end(_textures), kUnknown);
    _arrayBuffer = kUnknown;
    _elementBuffer = kUnknown;
    // Until the next bindFramebuffer, boundFramebuffer() returns kUnknown, which is not a
    // framebuffer to bind again.
    _framebuffer = kUnknown;
    // -1 equals neither 0 nor 1, so the next setBlend calls glEnable or glDisable whichever way it
    // goes.
    _blendEnabled = -1;
    _blendFunc = {kUnknown, kUnknown};
    std::fill(std::begin(_viewport), std::end(_viewport), -1);
    _scissorEnabled = -1;
    std::fill(std::begin(_scissor), std::end(_scissor), -1);
    std::fill(std::begin(_clearColor), std::end(_clearColor), -1.f);
}

void GLStateCache::useProgram(GLuint program) {
    if (program == _program) return;
    glUseProgram(program);
    _program = program;
}

void GLStateCache::bindTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= kMaxTextureUnits) return;
    // This return leaves the active unit as it was, possibly a different one, which is enough for
    // drawing but not for uploads.
    if (_textures[unit] == texture) return;
    if (_activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        _activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    _textures[unit] = texture;
}

void GLStateCache::selectTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= kMaxTextureUnits) return;
    // The switch cannot be left to bindTexture, which skips it when the texture is already bound
    // on this unit.
    if (_activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        _activeUnit = unit;
    }
    bindTexture(unit, texture);
}

void GLStateCache::bindArrayBuffer(GLuint buffer) {
    if (buffer == _arrayBuffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    _arrayBuffer = buffer;
}

void GLStateCache::bindElementBuffer(GLuint buffer) {
    if (buffer == _elementBuffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    _elementBuffer = buffer;
}

void GLStateCache::bindFramebuffer(GLuint framebuffer) {
    if (framebuffer == _framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    _framebuffer = framebuffer;
}

void GLStateCache::setBlend(const BlendFunc& blend) {
    bool enable = blend != BlendFunc::DISABLE;
    if (static_cast<int>(enable) != _blendEnabled) {
        if (enable) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        _blendEnabled = enable;
    }
    // The factors stay untouched while blending is off, and _blendFunc keeps the last pair sent.
    // Going from one blend to DISABLE and back therefore costs one glDisable and one glEnable.
    if (enable && blend != _blendFunc) {
        glBlendFunc(blend.src, blend.dst);
        _blendFunc = blend;
    }
}

void GLStateCache::setViewport(int x, int y, int width, int height) {
    if (_viewport[0] == x && _viewport[1] == y && _viewport[2] == width && _viewport[3] == height) return;
    glViewport(x, y, width, height);
    _viewport[0] = x;
    _viewport[1] = y;
    _viewport[2] = width;
    _viewport[3] = height;
}

void GLStateCache::setScissor(bool enabled, int x, int y, int width, int height) {
    if (static_cast<int>(enabled) != _scissorEnabled) {
        if (enabled) {
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        _scissorEnabled = enabled;
    }
    // The rectangle passed with a disabled test is ignored, and the recorded one stays valid for
    // the next enable.
    if (!enabled) return;
    if (_scissor[0] == x && _scissor[1] == y && _scissor[2] == width && _scissor[3] == height) return;
    glScissor(x, y, width, height);
    _scissor[0] = x;
    _scissor[1] = y;
    _scissor[2] = width;
    _scissor[3] = height;
}

void GLStateCache::setClearColor(float r, float g, float b, float a) {
    if (_clearColor[0] == r && _clearColor[1] == g && _clearColor[2] == b && _clearColor[3] == a) return;
    glClearColor(r, g, b, a);
    _clearColor[0] = r;
    _clearColor[1] = g;
    _clearColor[2] = b;
    _clearColor[3] = a;
}

void GLStateCache::forgetTexture(GLuint texture) {
    // A texture can be bound on several units, so the loop goes through them all.
    for (GLuint& bound : _textures) {
        if (bound == texture) bound = 0;
    }
}

void GLStateCache::forgetBuffer(GLuint buffer) {
    if (_arrayBuffer == buffer) _arrayBuffer = 0;
    if (_elementBuffer == buffer) _elementBuffer = 0;
}

void GLStateCache::forgetFramebuffer(GLuint framebuffer) {
    if (_framebuffer == framebuffer) _framebuffer = 0;
}

void GLStateCache::forgetProgram(GLuint program) {
    // A deleted program stays in use until another is chosen, so the cache keeps it
    // and only forgets the name so a new object with the same name gets bound.
    if (_program == program) _program = kUnknown;
}

}  // namespace engine
