#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLHandle.h"
#include "engine/renderer/PixelRect.h"

namespace engine {

class Image;
class Texture2D;

// An off-screen framebuffer of fixed pixel size drawing into its own texture. Its
// world space while begun is its size in points (pixels / content scale) with the
// origin at the bottom-left. The texture is upside down in picture terms: row 0 is
// the bottom, so whoever shows it flips the texture coordinates.
class RenderTarget : public Ref {
public:
    // A target cleared to transparent black. Null (logged) for a size that is not
    // positive or when GL cannot make the framebuffer. Auto-released.
    static RenderTarget* create(int pixelsWide, int pixelsHigh, float contentScale = 1.f);

    // Flushes pending drawing, then directs drawing here with this target's projection.
    // Nested begin/end pairs restore the outer target.
    void begin();
    // Flushes what was drawn here and restores the previous target and projection.
    void end();
    bool isBegun() const { return _begun; }

    // Sets every pixel to `color` (stored as given). Works begun or not.
    void clear(const Color4F& color);

    // The content upright (top row first), premultiplied, as a new auto-released image.
    // Null (logged) on failure.
    Image* readPixels();

    // Owned by the target.
    Texture2D* getTexture() const { return _texture; }
    GLuint getFramebuffer() const { return _framebuffer.get(); }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    float getContentScale() const { return _contentScale; }
    // Ortho projection over the size in points, origin bottom-left.
    const Mat4& getProjection() const { return _projection; }

    // From beginSingleWrites() to endSingleWrites(), while begun, each pixel takes at most
    // one write: a pixel one draw has written is left alone by the later ones. Where every
    // draw that reaches a pixel would write the same colour there, that gives the same
    // pixels with each pixel shaded once instead of once a draw. Kept in a depth buffer
    // made on first use. False, with nothing changed, when there is none.
    bool beginSingleWrites();
    void endSingleWrites();

    // The live target drawing into `framebuffer`; null when no target does.
    static RenderTarget* forFramebuffer(GLuint framebuffer);
    // For the renderer, which orders a frame's draws by depth here: makes the depth buffer
    // on first use and clears `part` of it (pixels, origin bottom-left) to the far end; the
    // next single writes start afresh. Its framebuffer is bound afterwards and the scissor
    // is left as it was or off. False, with nothing changed, when there is none or single
    // writes are under way.
    bool clearDepthForOrdering(const PixelRect& part);

    // Keeps a copy of the pixels (going to the background may lose the GL context).
    void preserveContent();
    // Puts the preserved pixels back and drops the copy; a target with nothing
    // preserved is left as it is. False (logged) when GL refuses.
    bool restoreContent();
    // After a lost GL context, once every texture is made again (Texture2D::reloadAllGL):
    // makes the framebuffer of every live target again, cleared to transparent black; the
    // number that could not be made. Targets that kept a copy put it back with
    // restoreContent().
    static int remakeAllFramebuffers();

    // Drops the depth buffer of every render target not begun; each takes one again on
    // first use. A scene's depth buffers would otherwise stay with the view's and the kept
    // pictures' targets for the rest of the run.
    static void releaseDepthBuffers();

    // Bytes the depth buffers of all render targets hold now (memory figures): 16 bits a
    // pixel, which the texture's own count leaves out; a buffer shared counts once.
    static size_t depthBytes();

private:
    RenderTarget() = default;
    ~RenderTarget() override;
    bool init(int pixelsWide, int pixelsHigh, float contentScale);
    bool makeFramebuffer();
    // Drops the dead framebuffer and depth buffer of a lost context and makes a new
    // framebuffer round the texture.
    bool remakeFramebuffer();
    // The pixels in GL row order into w * h * 4 bytes; false (logged) when GL refuses.
    bool readInto(unsigned char* pixels);
    // A depth renderbuffer of the target's size, attached to nothing; 0 when GL refuses.
    GLuint newDepthStorage() const;
    // Attaches `name` as the depth buffer; false (logged, nothing attached) when the
    // framebuffer is then incomplete.
    bool attachDepth(GLuint name);
    // Leaves the framebuffer without a depth buffer; the one it had stays as it is.
    void detachDepth();
    bool makeDepthBuffer();
    // Takes the depth buffer the targets of this size share for ordering, made on first use.
    bool joinSharedDepth();
    void leaveSharedDepth();
    void forgetFramebuffer();
    // Counts this target's depth buffer in depthBytes(), or takes it out.
    void countDepth(bool held);
    void releaseDepthBuffer();

    GLRenderbuffer _depth;      // the target's own, for single writes
    bool _sharedDepth = false;  // the shared one is attached instead (for ordering only)
    GLFramebuffer _framebuffer;
    Texture2D* _texture = nullptr;
    std::vector<unsigned char> _preserved;  // GL row order
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _contentScale = 1.f;
    Mat4 _projection;
    bool _begun = false;
    bool _singleWrites = false;
    bool _depthRefused = false;
    size_t _depthBytes = 0;
    // The depth the next single-write window writes with, in 16-bit steps. Each window
    // writes below every earlier one, so it passes wherever they wrote; the buffer is
    // cleared when the steps run out.
    int _depthLevel = 0;
};

}  // namespace engine
