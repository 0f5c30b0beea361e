#pragma once

#include "engine/math/Color.h"
#include "engine/renderer/GL.h"

namespace engine {

// The GL state the renderer sets, remembered so that nothing is set twice. Every GL
// binding in the engine goes through here, otherwise the cache would lie.
class GLStateCache {
public:
    static GLStateCache& instance();

    // After a context is created (or lost): assume nothing about GL's state.
    void invalidate();

    void useProgram(GLuint program);
    void bindTexture(int unit, GLuint texture);
    // Binds `texture` on `unit` and makes that unit the active one, as uploads and
    // parameter changes (which act on the active unit's texture) need.
    void selectTexture(int unit, GLuint texture);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    void bindFramebuffer(GLuint framebuffer);
    // DISABLE ({GL_ONE, GL_ZERO}) switches blending off: the same result, less work.
    void setBlend(const BlendFunc& blend);
    void setViewport(int x, int y, int width, int height);
    void setScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
    void setClearColor(float r, float g, float b, float a);

    // Called when GL objects are deleted: GL unbinds them, so must the cache.
    void forgetTexture(GLuint texture);
    void forgetBuffer(GLuint buffer);
    void forgetFramebuffer(GLuint framebuffer);
    void forgetProgram(GLuint program);

    GLuint boundFramebuffer() const { return _framebuffer; }

    static constexpr int kMaxTextureUnits = 8;

private:
    GLStateCache();

    static constexpr GLuint kUnknown = ~0u;
    GLuint _program = kUnknown;
    int _activeUnit = -1;
    GLuint _textures[kMaxTextureUnits];
    GLuint _arrayBuffer = kUnknown;
    GLuint _elementBuffer = kUnknown;
    GLuint _framebuffer = kUnknown;
    int _blendEnabled = -1;
    BlendFunc _blendFunc = {kUnknown, kUnknown};
    int _viewport[4] = {-1, -1, -1, -1};
    int _scissorEnabled = -1;
    int _scissor[4] = {-1, -1, -1, -1};
    float _clearColor[4] = {-1.f, -1.f, -1.f, -1.f};
};

}  // namespace engine
