/*
 * Draws into a texture through a framebuffer, reads the pixels back and manages the 16-bit depth
 * storage that two kinds of pass need. Drawing goes through the renderer's target stack between
 * begin() and end(). Depth is made on first need: ordering passes can share one buffer per size,
 * while single-write windows need a private one and give up the shared one. Two static maps hold
 * the shared state, from framebuffer name to live target and from size to shared buffer. After a
 * lost context the framebuffers are remade first, then restoreContent() puts kept pixels back.
 */
#include "engine/renderer/RenderTarget.h"

#include <cstdint>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
// Steps of a 16-bit depth buffer. Windows are two steps apart, so no rounding of a depth
// to the buffer's format can make two of them equal.
constexpr int kDepthSteps = 65535;
constexpr int kDepthStride = 2;

// Sum of the targets' own buffers, kept by countDepth(), and of the shared ones, added in
// joinSharedDepth() and taken off when the last user leaves or the context is lost.
size_t gDepthBytes = 0;

// The depth buffer the targets of one size share for ordering a frame's draws: each such
// pass clears the part it draws first, so what another target left there does not matter,
// and the screen, the fade's layers and the kept base picture hold one between them
// instead of one each.
struct SharedDepth {
    GLRenderbuffer buffer;
    // Targets that have joined; the entry is erased when this falls to 0.
    int users = 0;
};

std::unordered_map<uint64_t, SharedDepth>& sharedDepths() {
    static std::unordered_map<uint64_t, SharedDepth> depths;
    return depths;
}

uint64_t sizeKey(int pixelsWide, int pixelsHigh) {
    // Width fills the high 32 bits and height the low ones, so 1 x 2 and 2 x 1 get different keys.
    return static_cast<uint64_t>(pixelsWide) << 32 | static_cast<uint32_t>(pixelsHigh);
}

size_t depthBufferBytes(int pixelsWide, int pixelsHigh) {
    return static_cast<size_t>(pixelsWide) * pixelsHigh * 2;
}

std::unordered_map<GLuint, RenderTarget*>& targetsByFramebuffer() {
    static std::unordered_map<GLuint, RenderTarget*> targets;
    return targets;
}
}  // namespace

RenderTarget* RenderTarget::forFramebuffer(GLuint framebuffer) {
    const auto& targets = targetsByFramebuffer();
    const auto found = targets.find(framebuffer);
    return found == targets.end() ? nullptr : found->second;
}

void RenderTarget::forgetFramebuffer() {
    auto& targets = targetsByFramebuffer();
    const auto found = targets.find(_framebuffer.get());
    // The name alone is not enough. After a lost context target A may be remade under name 2 while
    // B still remembers 2 as its old name; B must not erase A's entry.
    if (found != targets.end() && found->second == this) targets.erase(found);
}

size_t RenderTarget::depthBytes() {
    return gDepthBytes;
}

void RenderTarget::countDepth(bool held) {
    const size_t bytes = held ? depthBufferBytes(_pixelsWide, _pixelsHigh) : 0;
    // Takes off what this target counted before and adds the new figure, so repeated calls do not
    // count twice. A 100 x 50 target holds 10000 bytes.
    gDepthBytes = gDepthBytes - _depthBytes + bytes;
    _depthBytes = bytes;
}

RenderTarget* RenderTarget::create(int pixelsWide, int pixelsHigh, float contentScale) {
    auto* target = new RenderTarget();
    return finishCreate(target, target->init(pixelsWide, pixelsHigh, contentScale));
}

bool RenderTarget::init(int pixelsWide, int pixelsHigh, float contentScale) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logError("RENDERER: render target needs a positive size (%d x %d)", pixelsWide, pixelsHigh);
        return false;
    }
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentScale = contentScale > 0.f ? contentScale : 1.f;
    // Drawing is measured in points: 960 x 640 pixels at scale 2 give a space of 480 x 320.
    _projection =
        Mat4::orthographic(0.f, pixelsWide / _contentScale, 0.f, pixelsHigh / _contentScale, -1024.f, 1024.f);
    assignRetained(_texture, Texture2D::createEmpty(pixelsWide, pixelsHigh, _contentScale));
    return _texture && makeFramebuffer();
}

RenderTarget::~RenderTarget() {
    ENGINE_ASSERT(!_begun, "render target destroyed between begin and end");
    // Both steps flush drawing that still needs the framebuffer, so they come before the depth and
    // texture are let go.
    if (_singleWrites) endSingleWrites();
    if (_begun) end();
    forgetFramebuffer();
    countDepth(false);
    if (_sharedDepth) leaveSharedDepth();
    releaseAndNull(_texture);
}

bool RenderTarget::makeFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0) {
        logError("RENDERER: glGenFramebuffers failed");
        return false;
    }
    _framebuffer.reset(name);
    Renderer* renderer = Renderer::getInstance();
    renderer->pushTarget(name, _pixelsWide, _pixelsHigh, _projection, _texture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) renderer->clear(Color4F(0.f, 0.f, 0.f, 0.f));
    // Popped before the status is acted on, so a failure also leaves the renderer's target stack
    // balanced.
    renderer->popTarget();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("RENDERER: framebuffer of %d x %d incomplete (0x%04X)", _pixelsWide, _pixelsHigh, status);
        _framebuffer.reset();
        return false;
    }
    targetsByFramebuffer()[name] = this;
    return checkGLError("RenderTarget create");
}

void RenderTarget::begin() {
    ENGINE_ASSERT(!_begun, "render target begun twice");
    if (_begun) return;
    Renderer::getInstance()->pushTarget(_framebuffer.get(), _pixelsWide, _pixelsHigh, _projection, _texture);
    _begun = true;
}

void RenderTarget::end() {
    ENGINE_ASSERT(_begun, "render target ended without begin");
    if (!_begun) return;
    if (_singleWrites) endSingleWrites();
    Renderer::getInstance()->popTarget();
    _begun = false;
}

void RenderTarget::clear(const Color4F& color) {
    bool wasBegun = _begun;
    if (!wasBegun) begin();
    Renderer::getInstance()->clear(color);
    if (!wasBegun) end();
}

GLuint RenderTarget::newDepthStorage() const {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    if (name == 0) return 0;
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _pixelsWide, _pixelsHigh);
    // Only the storage is made here; attachDepth() ties it to the framebuffer.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

bool RenderTarget::attachDepth(GLuint name) {
    GLStateCache::instance().bindFramebuffer(_framebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, name);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && checkGLError("RenderTarget depth")) return true;
    // Takes the refused buffer off again so that the target can still be drawn to with colour
    // alone.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    logError("RENDERER: no depth buffer for a %d x %d render target (0x%04X); each draw shades its pixels",
             _pixelsWide, _pixelsHigh, status);
    return false;
}

bool RenderTarget::makeDepthBuffer() {
    _depth.reset(newDepthStorage());
    if (!_depth) return false;
    if (!attachDepth(_depth.get())) {
        _depth.reset();
        countDepth(false);
        return false;
    }
    // New storage has undefined contents; level 0 makes beginSingleWrites() clear it before its
    // first window.
    _depthLevel = 0;
    countDepth(true);
    return true;
}

bool RenderTarget::joinSharedDepth() {
    SharedDepth& shared = sharedDepths()[sizeKey(_pixelsWide, _pixelsHigh)];
    if (!shared.buffer) {
        shared.buffer.reset(newDepthStorage());
        if (!shared.buffer) return false;
        gDepthBytes += depthBufferBytes(_pixelsWide, _pixelsHigh);
    }
    // Counted before attaching, so that leaveSharedDepth() can undo the join, and free a buffer
    // nobody else uses, when attaching fails.
    ++shared.users;
    _sharedDepth = true;
    if (attachDepth(shared.buffer.get())) return true;
    leaveSharedDepth();
    return false;
}

void RenderTarget::leaveSharedDepth() {
    _sharedDepth = false;
    auto& depths = sharedDepths();
    const auto found = depths.find(sizeKey(_pixelsWide, _pixelsHigh));
    if (found == depths.end() || --found->second.users > 0) return;
    // The handle is empty when remakeFramebuffer() has abandoned the buffer, whose bytes were
    // taken off there already.
    if (found->second.buffer) gDepthBytes -= depthBufferBytes(_pixelsWide, _pixelsHigh);
    depths.erase(found);
}

void RenderTarget::detachDepth() {
    // Draws still pending may rely on the depth buffer, so they go out before it is detached; the
    // framebuffer bound before is then bound again.
    Renderer::getInstance()->flush();
    GLStateCache& gl = GLStateCache::instance();
    const GLuint bound = gl.boundFramebuffer();
    gl.bindFramebuffer(_framebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(bound);
}

void RenderTarget::releaseDepthBuffers() {
    for (const auto& entry : targetsByFramebuffer()) entry.second->releaseDepthBuffer();
}

void RenderTarget::releaseDepthBuffer() {
    // A begun target may be in the middle of a pass that uses its depth, so it keeps it.
    if ((!_depth && !_sharedDepth) || _begun) return;
    detachDepth();
    if (_sharedDepth) leaveSharedDepth();
    _depth.reset();
    countDepth(false);
}

bool RenderTarget::beginSingleWrites() {
    ENGINE_ASSERT(_begun && !_singleWrites, "single writes begun outside begin/end or twice");
    if (!_begun || _singleWrites || _depthRefused) return false;
    // Draws batched before the window must go out before the depth state changes, or the test
    // would apply to them too.
    Renderer::getInstance()->flush();
    // Single writes rely on what earlier windows wrote: a buffer of the target's own.
    if (_sharedDepth) {
        detachDepth();
        leaveSharedDepth();
    }
    if (!_depth && !makeDepthBuffer()) {
        // Remembered so that later calls fail at once instead of asking GL again;
        // remakeFramebuffer() clears it.
        _depthRefused = true;
        return false;
    }
    // Levels run 65533, 65531 and so on down to 1, which gives 32767 windows between clears. At 1
    // or 0 no full step is left.
    if (_depthLevel < kDepthStride) {
        // The whole buffer: a clipped clear would cost a pass of drawing on a software rasterizer.
        GLStateCache::instance().setScissor(false);
        // glClear obeys the depth write mask, so writing must be on for the clear to take effect.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.f);
        glClear(GL_DEPTH_BUFFER_BIT);
        _depthLevel = kDepthSteps;
    }
    _depthLevel -= kDepthStride;
    const float depth = static_cast<float>(_depthLevel) / kDepthSteps;
    // Near and far are equal, so every draw lands on this one depth whatever its z. With GL_LESS a
    // second draw in the window fails against the first, while a value from an earlier window,
    // such as 65533 against 65531 now, is passed.
    glDepthRangef(depth, depth);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    _singleWrites = true;
    return true;
}

bool RenderTarget::clearDepthForOrdering(const PixelRect& part) {
    // An ordering clear would wipe the marks of an open single-write window, so it is refused.
    if (_singleWrites || _depthRefused || !_framebuffer) return false;
    // A target that already has its own buffer orders with that one and does not join the shared
    // one.
    if (!_depth && !_sharedDepth && !joinSharedDepth()) {
        _depthRefused = true;
        return false;
    }
    GLStateCache& gl = GLStateCache::instance();
    gl.bindFramebuffer(_framebuffer.get());
    // A clipped clear costs a pass of drawing over the part on a software rasterizer, the
    // whole one only a mark on every tile: the part when it is small, else all of it.
    const PixelRect whole{0, 0, _pixelsWide, _pixelsHigh};
    const PixelRect cleared = part.intersect(whole);
    // Clipped below a quarter of the target: in 1000 x 1000, a 400 x 600 part is clipped, while
    // 500 x 500 is exactly a quarter and clears everything.
    if (cleared.area() * 4 < whole.area()) {
        gl.setScissor(true, cleared.x, cleared.y, cleared.w, cleared.h);
    } else {
        gl.setScissor(false);
    }
    glDepthMask(GL_TRUE);
    glClearDepthf(1.f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Depths left by ordering say nothing about single-write levels, so the next window has to
    // start with a full clear.
    _depthLevel = 0;
    return true;
}

void RenderTarget::endSingleWrites() {
    if (!_singleWrites) return;
    // The batched draws belong to the window and must be drawn while the test is still on.
    Renderer::getInstance()->flush();
    glDisable(GL_DEPTH_TEST);
    glDepthRangef(0.f, 1.f);
    _singleWrites = false;
}

bool RenderTarget::readInto(unsigned char* pixels) {
    bool wasBegun = _begun;
    if (!wasBegun) {
        begin();
    } else {
        // Already begun, so only the pending draws have to reach the framebuffer before it is
        // read; otherwise begin() does both.
        Renderer::getInstance()->flush();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (!wasBegun) end();
    return checkGLError("RenderTarget read");
}

Image* RenderTarget::readPixels() {
    Image* image = Image::create();
    image->initWithSize(_pixelsWide, _pixelsHigh, true);
    if (!readInto(image->getData())) {
        logError("RENDERER: cannot read back a %d x %d render target", _pixelsWide, _pixelsHigh);
        return nullptr;
    }
    // Row 0 of the framebuffer is the bottom of the picture.
    image->flipRows();
    return image;
}

void RenderTarget::preserveContent() {
    _preserved.resize(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4);
    // An empty copy means nothing was preserved, so after a failed read restoreContent() leaves
    // the target alone.
    if (!readInto(_preserved.data())) _preserved.clear();
}

bool RenderTarget::restoreContent() {
    if (_preserved.empty()) return true;
    // Drawing asked for earlier must land before the pixels are replaced, not on top of them.
    Renderer::getInstance()->flush();
    bool ok = _texture->replacePixels(_preserved.data());
    _preserved.clear();
    // clear() keeps the memory, which for 1000 x 1000 pixels is 4000000 bytes.
    _preserved.shrink_to_fit();
    if (!ok) logError("RENDERER: cannot restore a %d x %d render target", _pixelsWide, _pixelsHigh);
    return ok;
}

bool RenderTarget::remakeFramebuffer() {
    ENGINE_ASSERT(!_begun, "render target remade between begin and end");
    // The old names died with the context; deleting them could hit new objects.
    forgetFramebuffer();
    _framebuffer.abandon();
    _depth.abandon();
    countDepth(false);
    if (_sharedDepth) {
        const auto found = sharedDepths().find(sizeKey(_pixelsWide, _pixelsHigh));
        // The dead buffer no longer counts; whoever orders next makes and counts a new one.
        if (found != sharedDepths().end() && found->second.buffer) {
            found->second.buffer.abandon();
            gDepthBytes -= depthBufferBytes(_pixelsWide, _pixelsHigh);
        }
        leaveSharedDepth();
    }
    // The new context may grant a depth buffer the old one refused.
    _depthRefused = false;
    _depthLevel = 0;
    return makeFramebuffer();
}

int RenderTarget::remakeAllFramebuffers() {
    // Each new name goes into the map as the target is remade, and a new name may be one
    // an old target still stands under, so the old map is read off first.
    std::vector<RenderTarget*> targets;
    for (const auto& entry : targetsByFramebuffer()) targets.push_back(entry.second);
    targetsByFramebuffer().clear();
    int failed = 0;
    for (RenderTarget* target : targets) {
        if (!target->remakeFramebuffer()) ++failed;
    }
    return failed;
}

}  // namespace engine
