#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/CoveredArea.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/HiddenPixels.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/SolidTexels.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Renderer* Renderer::getInstance() {
    static Renderer renderer;
    return &renderer;
}

Renderer::Renderer() : _batch(kMaxQuadsPerBatch), _batchQuadData(static_cast<size_t>(kMaxQuadsPerBatch) * 4) {
    _targets.push_back({0, 1, 1, Mat4(), {}, nullptr});
}

void Renderer::createBuffers() {
    GLStateCache& gl = GLStateCache::instance();
    GLuint names[4] = {0, 0, 0, 0};
    glGenBuffers(4, names);
    _vertexBuffer.reset(names[0]);
    _indexBuffer.reset(names[1]);
    _quadDataBuffer.reset(names[2]);
    _positionBuffer.reset(names[3]);
    _quadDataEnabled = false;
    _positionsWithDepth = false;

    // Every batch uses the same quad-to-triangle pattern, so the indices are made once.
    std::vector<GLushort> indices(static_cast<size_t>(kMaxQuadsPerBatch) * 6);
    for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
        auto base = static_cast<GLushort>(q * 4);  // tl, bl, tr, br
        GLushort* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 3);
        i[4] = static_cast<GLushort>(base + 2);
        i[5] = static_cast<GLushort>(base + 1);
    }
    gl.bindElementBuffer(_indexBuffer.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);

    // The vertex layout never changes and only these buffers feed it, so the attribute
    // pointers are set once.
    gl.bindArrayBuffer(_quadDataBuffer.get());
    glVertexAttribPointer(GLProgram::kAttribQuadData, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.bindArrayBuffer(_vertexBuffer.get());
    const auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoords)));
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    checkGLError("Renderer buffers");
}

int Renderer::remakeGLObjects() {
    GLStateCache::instance().invalidate();
    // The stacked framebuffers' names die with the rest; each stands under its target's
    // new name afterwards. Meanwhile they are 0, so binding one makes no object of that name.
    std::vector<RenderTarget*> owners;
    for (Target& target : _targets) {
        owners.push_back(RenderTarget::forFramebuffer(target.framebuffer));
        target.framebuffer = 0;
    }
    _vertexBuffer.abandon();
    _indexBuffer.abandon();
    _quadDataBuffer.abandon();
    _positionBuffer.abandon();
    // Programs before framebuffers: making a framebuffer draws what is queued.
    int failed = Texture2D::reloadAllGL();
    failed += GLProgram::rebuildAllGL();
    failed += RenderTarget::remakeAllFramebuffers();
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (owners[i]) _targets[i].framebuffer = owners[i]->getFramebuffer();
    }
    _screenAlphaKnown = 0;
    _damage.invalidate();
    _base.forget();
    activateTop();
    return failed;
}

GLProgramState* Renderer::depthOnlyState() {
    if (!_depthOnlyStateTried) {
        _depthOnlyStateTried = true;
        // Drawn with colour writes off: only its depths count.
        if (GLProgram* program = GLProgram::createWithFragment("void main() { gl_FragColor = vec4(1.0); }\n"))
            assignRetained(_depthOnlyState, GLProgramState::create(program));
    }
    return _depthOnlyState;
}

GLProgramState* Renderer::plainState() {
    if (!_plainStateTried) {
        _plainStateTried = true;
        GLProgramCache* cache = GLProgramCache::getInstance();
        cache->loadDefaultGLPrograms();
        if (GLProgram* program = cache->getGLProgram(GLProgramCache::kPositionTexture)) {
            assignRetained(_plainState, GLProgramState::create(program));
        }
    }
    return _plainState;
}

namespace {
// Items drawn with depths at once: two depth steps each in a 16-bit buffer.
constexpr size_t kMaxDepthItems = 32000;
// What drawing with depths costs on a software rasterizer, in units of one pixel of a
// textured blended draw: a pixel of a middle, the test at a pixel drawn after them, and
// the clear, a pixel of the area.
constexpr double kMiddleCost = 0.2;
constexpr double kDepthTestCost = 0.05;
constexpr double kDepthClearCost = 0.1;

bool allOpaqueWhite(const Quad& q) {
    const Color4B white{255, 255, 255, 255};
    return q.tl.colors == white && q.bl.colors == white && q.tr.colors == white && q.br.colors == white;
}

Vec2 toPixel(const Mat4& p, int pixelsWide, int pixelsHigh, const Vec2& world) {
    float cx = p.m[0] * world.x + p.m[4] * world.y + p.m[12];
    float cy = p.m[1] * world.x + p.m[5] * world.y + p.m[13];
    float cw = p.m[3] * world.x + p.m[7] * world.y + p.m[15];
    if (cw == 0.f) cw = 1.f;
    return {(cx / cw + 1.f) * 0.5f * pixelsWide, (cy / cw + 1.f) * 0.5f * pixelsHigh};
}

// The quad's corners in the target's pixels, in the order tl, bl, tr, br.
void quadToPixels(const Mat4& p, int pixelsWide, int pixelsHigh, const Quad& q, Vec2 out[4]) {
    out[0] = toPixel(p, pixelsWide, pixelsHigh, q.tl.vertices);
    out[1] = toPixel(p, pixelsWide, pixelsHigh, q.bl.vertices);
    out[2] = toPixel(p, pixelsWide, pixelsHigh, q.tr.vertices);
    out[3] = toPixel(p, pixelsWide, pixelsHigh, q.br.vertices);
}

// Whole pixels around points, one pixel of margin against rounding in the rasterizer.
PixelRect boundsOf(const Vec2* points, size_t count) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) {
        constexpr int kHuge = 1 << 24;
        return {-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
    }
    const auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f)); };
    const int x0 = clampToInt(std::floor(minX)) - 1, y0 = clampToInt(std::floor(minY)) - 1;
    const int x1 = clampToInt(std::ceil(maxX)) + 1, y1 = clampToInt(std::ceil(maxY)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Screen pixels showing `texels` of a texture `texW` x `texH` drawn by `quad`, whose
// corners land on `pixels` (tl, bl, tr, br). Texture coordinates map affinely onto a
// quad's plane; a degenerate mapping gives null and the caller takes the whole quad.
bool texelsOnScreen(const Quad& quad, const Vec2 pixels[4], const PixelRect& texels, int texW, int texH,
                    PixelRect& out) {
    const Vec2 t0 = quad.tl.texCoords, t1 = quad.tr.texCoords - t0, t2 = quad.bl.texCoords - t0;
    const Vec2 p0 = pixels[0], p1 = pixels[2] - p0, p2 = pixels[1] - p0;
    const float det = t1.x * t2.y - t1.y * t2.x;
    if (!(std::abs(det) > 1e-12f)) return false;
    // One texel of margin: linear filtering reaches into the neighbours.
    const float u0 = static_cast<float>(texels.x - 1) / texW,
                u1 = static_cast<float>(texels.right() + 1) / texW;
    const float v0 = static_cast<float>(texels.y - 1) / texH,
                v1 = static_cast<float>(texels.top() + 1) / texH;
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    Vec2 mapped[4];
    for (int i = 0; i < 4; ++i) {
        const float du = uv[i].x - t0.x, dv = uv[i].y - t0.y;
        const float a = (du * t2.y - dv * t2.x) / det;
        const float b = (t1.x * dv - t1.y * du) / det;
        mapped[i] = p0 + p1 * a + p2 * b;
    }
    out = boundsOf(mapped, 4);
    return true;
}
}  // namespace

void Renderer::addQuad(const Quad& quad, Texture2D* texture, GLProgramState* state, const BlendFunc& blend) {
    if (!texture) texture = TextureCache::getInstance()->getWhiteTexture();
    GLProgramState* defaultState = GLProgramState::getDefault();
    if (!state) state = defaultState;
    if (state == defaultState && allOpaqueWhite(quad) && plainState()) state = _plainState;
    if (!texture || !state) return;
    if (recording()) {
        record(quad, texture, state, blend);
        return;
    }
    uint64_t version = state->version();
    if (_batchCount > 0 && (texture != _batchTexture || state != _batchState || version != _batchVersion ||
                            blend != _batchBlend || _drawWithDepth != _batchHasDepth ||
                            _batchCount == static_cast<size_t>(kMaxQuadsPerBatch))) {
        drawBatch();
    }
    if (_batchCount == 0) {
        // Held for the batch's life, so a node dying before the flush cannot leave it
        // pointing at freed memory.
        assignRetained(_batchTexture, texture);
        assignRetained(_batchState, state);
        _batchVersion = version;
        _batchBlend = blend;
        _batchHasDepth = _drawWithDepth;
    }
    if (_drawWithDepth) {
        if (_batchDepth.empty()) _batchDepth.resize(kMaxQuadsPerBatch);
        _batchDepth[_batchCount] = _quadDepth;
    }
    if (state->getGLProgram()->readsQuadData()) {
        Vec2* corners = &_batchQuadData[_batchCount * 4];
        corners[0] = corners[1] = corners[2] = corners[3] = _quadData;
    }
    _batch[_batchCount++] = quad;
}

void Renderer::flush() {
    drawBatch();
}

void Renderer::finish() {
    drawBatch();
    glFinish();
}

void Renderer::flushIfUsing(const GLProgramState* state) {
    if (_batchCount > 0 && _batchState == state) drawBatch();
}

void Renderer::drawBatch() {
    if (_batchCount == 0) return;
    if (!_vertexBuffer) createBuffers();
    GLStateCache& gl = GLStateCache::instance();
    activateTop();
    _batchState->apply(_targets.back().projection);
    gl.bindTexture(0, _batchTexture->getName());
    gl.setBlend(_batchBlend);
    const bool quadData = _batchState->getGLProgram()->readsQuadData();
    if (quadData) {
        gl.bindArrayBuffer(_quadDataBuffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batchCount * 4 * sizeof(Vec2)),
                     _batchQuadData.data(), GL_STREAM_DRAW);
    }
    if (quadData != _quadDataEnabled) {
        _quadDataEnabled = quadData;
        if (quadData) {
            glEnableVertexAttribArray(GLProgram::kAttribQuadData);
        } else {
            glDisableVertexAttribArray(GLProgram::kAttribQuadData);
        }
    }
    if (_batchHasDepth) {
        // Positions with their draw's z: a_position reads three floats from a buffer of
        // their own, colours and texture coordinates still come from the quads.
        _positions.resize(_batchCount * 12);
        for (size_t q = 0; q < _batchCount; ++q) {
            const V2F_C4B_T2F* corners[4] = {&_batch[q].tl, &_batch[q].bl, &_batch[q].tr, &_batch[q].br};
            float* out = &_positions[q * 12];
            for (const V2F_C4B_T2F* corner : corners) {
                *out++ = corner->vertices.x;
                *out++ = corner->vertices.y;
                *out++ = _batchDepth[q];
            }
        }
        gl.bindArrayBuffer(_positionBuffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_positions.size() * sizeof(float)),
                     _positions.data(), GL_STREAM_DRAW);
        if (!_positionsWithDepth) {
            glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            _positionsWithDepth = true;
        }
    } else if (_positionsWithDepth) {
        gl.bindArrayBuffer(_vertexBuffer.get());
        glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(sizeof(V2F_C4B_T2F)),
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
        _positionsWithDepth = false;
    }
    gl.bindArrayBuffer(_vertexBuffer.get());
    gl.bindElementBuffer(_indexBuffer.get());
    // A fresh data store each batch, so the driver need not wait for the previous draw.
    // Measured on llvmpipe: about 2 us a dab cycle, as with client arrays; orphaning with
    // glBufferData(NULL) and then glBufferSubData took 20 us.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batchCount * sizeof(Quad)), _batch.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_batchCount * 6), GL_UNSIGNED_SHORT, nullptr);
    if (_targets.back().texture) noteBatchChanges();
    ++_drawCalls;
    _quads += static_cast<unsigned>(_batchCount);
    _batchCount = 0;
    releaseAndNull(_batchTexture);
    releaseAndNull(_batchState);
}

void Renderer::noteBatchChanges() {
    // A stroke's dabs are noted as a few boxes along it, not one box around it all, so the
    // screen redraws little more than the stroke. A box takes the next quad while it stays
    // within twice the pixels its quads add (each quad less its overlap with the one
    // before); past that the quad starts a new box.
    const Target& top = _targets.back();
    PixelRect box, previous;
    long covered = 0;
    for (size_t i = 0; i < _batchCount; ++i) {
        const Quad& q = _batch[i];
        Vec2 corners[4];
        quadToPixels(top.projection, top.pixelsWide, top.pixelsHigh, q, corners);
        const PixelRect quad = boundsOf(corners, 4);
        const long added = quad.area() - quad.intersect(previous).area();
        previous = quad;
        if (!box.empty() && box.unite(quad).area() > 2 * (covered + added)) {
            noteTargetChange(box);
            box = PixelRect();
        }
        if (box.empty()) {
            box = quad;
            covered = quad.area();
        } else {
            box = box.unite(quad);
            covered += added;
        }
    }
    noteTargetChange(box);
}

const Mat4& Renderer::getProjection() const {
    return _targets.back().projection;
}

void Renderer::setScreen(int pixelsWide, int pixelsHigh, const Mat4& projection, GLuint framebuffer,
                         Texture2D* texture) {
    flush();
    Target& screen = _targets.front();
    screen.framebuffer = framebuffer;
    screen.pixelsWide = std::max(pixelsWide, 1);
    screen.pixelsHigh = std::max(pixelsHigh, 1);
    screen.projection = projection;
    _damage.invalidate();
    _base.forget();
    releaseAndNull(_baseTarget);
    if (texture) {
        assignRetained(_screenTexture, texture);
    } else {
        releaseAndNull(_screenTexture);
    }
    if (isScreenTarget()) activateTop();
}

void Renderer::showFrame(Texture2D* frame, const PixelRect& at, GLuint framebuffer, int wide, int high,
                         float pixelRatio) {
    if (!frame || wide <= 0 || high <= 0) return;
    // Vertices straight in clip space; the frame's rows run bottom-up like the window's.
    pushTarget(framebuffer, wide, high, Mat4::identity());
    auto clip = [wide, high](const PixelRect& r) {
        return Rect(2.f * r.x / wide - 1.f, 2.f * r.y / high - 1.f, 2.f * r.w / wide, 2.f * r.h / high);
    };
    const PixelRect whole{0, 0, wide, high};
    const PixelRect shown = at.intersect(whole);
    if (shown.area() < whole.area()) {
        // Only the strips beside, above and below the frame: each pixel is drawn once.
        const PixelRect strips[] = {{0, 0, shown.x, high},
                                    {shown.right(), 0, wide - shown.right(), high},
                                    {shown.x, 0, shown.w, shown.y},
                                    {shown.x, shown.top(), shown.w, high - shown.top()}};
        GLProgramState* surround = _surround.stateFor(at, wide, high, pixelRatio);
        for (const PixelRect& strip : strips) {
            if (strip.empty()) continue;
            addQuad(rectQuad(clip(strip), {0, 0, 0, 255}, true), nullptr, surround, BlendFunc::DISABLE);
        }
    }
    addQuad(rectQuad(clip(at), {255, 255, 255, 255}, true), frame, nullptr, BlendFunc::DISABLE);
    popTarget();
}

int Renderer::targetPixelsWide() const {
    return _targets.back().pixelsWide;
}
int Renderer::targetPixelsHigh() const {
    return _targets.back().pixelsHigh;
}

void Renderer::activateTop() {
    GLStateCache& gl = GLStateCache::instance();
    const Target& top = _targets.back();
    gl.bindFramebuffer(top.framebuffer);
    gl.setViewport(0, 0, top.pixelsWide, top.pixelsHigh);
    if (top.scissors.empty()) {
        gl.setScissor(false);
    } else {
        const PixelRect& r = top.scissors.back();
        gl.setScissor(true, r.x, r.y, r.w, r.h);
    }
}

void Renderer::clear(const Color4F& color) {
    if (recording()) {
        recordClear(color);
        return;
    }
    flush();
    activateTop();
    GLStateCache::instance().setClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (_targets.back().texture) noteTargetChange(currentClip());
}

PixelRect Renderer::toPixels(const Rect& worldRect) const {
    const Target& top = _targets.back();
    Vec2 a = toPixel(top.projection, top.pixelsWide, top.pixelsHigh,
                     Vec2(worldRect.getMinX(), worldRect.getMinY()));
    Vec2 b = toPixel(top.projection, top.pixelsWide, top.pixelsHigh,
                     Vec2(worldRect.getMaxX(), worldRect.getMaxY()));
    // Edges round to the nearest pixel boundary: a pixel is inside when its centre is.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Renderer::pushScissor(const Rect& worldRect) {
    flush();
    PixelRect r = toPixels(worldRect);
    Target& top = _targets.back();
    if (!top.scissors.empty()) {
        const PixelRect& outer = top.scissors.back();
        int x0 = std::max(r.x, outer.x), y0 = std::max(r.y, outer.y);
        int x1 = std::min(r.x + r.w, outer.x + outer.w), y1 = std::min(r.y + r.h, outer.y + outer.h);
        r = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    top.scissors.push_back(r);
    activateTop();
}

void Renderer::popScissor() {
    Target& top = _targets.back();
    ENGINE_ASSERT(!top.scissors.empty(), "popScissor without pushScissor");
    if (top.scissors.empty()) return;
    flush();
    top.scissors.pop_back();
    activateTop();
}

void Renderer::resetStats() {
    _drawCalls = 0;
    _quads = 0;
    _pixelsFilled = 0.0;
    _depthOrderedItems = 0;
}

void Renderer::pushTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, const Mat4& projection,
                          Texture2D* texture) {
    flush();
    // Quads recorded for the screen so far would be drawn after this target changes,
    // and could show its new content: this frame is drawn whole.
    if (recording()) _frameOrderBroken = true;
    _targets.push_back({framebuffer, pixelsWide, pixelsHigh, projection, {}, texture});
    activateTop();
}

void Renderer::popTarget() {
    ENGINE_ASSERT(_targets.size() > 1, "popTarget on the screen");
    if (_targets.size() <= 1) return;
    flush();
    _targets.pop_back();
    activateTop();
}

PixelRect Renderer::topRect() const {
    const Target& top = _targets.back();
    return {0, 0, top.pixelsWide, top.pixelsHigh};
}

PixelRect Renderer::currentClip() const {
    const Target& top = _targets.back();
    const PixelRect whole{0, 0, top.pixelsWide, top.pixelsHigh};
    return top.scissors.empty() ? whole : top.scissors.back().intersect(whole);
}

void Renderer::noteTargetChange(const PixelRect& pixels) {
    const Target& top = _targets.back();
    const PixelRect r = pixels.intersect(currentClip());
    if (r.empty() || !top.texture) return;
    // A target's pixels are its texels (both count rows from the bottom) when the
    // texture is the framebuffer's size; otherwise the whole texture counts as changed.
    if (top.texture->getPixelsWide() == top.pixelsWide && top.texture->getPixelsHigh() == top.pixelsHigh) {
        top.texture->noteChanged(r);
    } else {
        top.texture->noteAllChanged();
    }
}

void Renderer::beginScreenFrame() {
    ENGINE_ASSERT(isScreenTarget(), "screen frame begun inside a render target");
    beginRecording(_damage);
}

void Renderer::endScreenFrame(bool screenKeepsPixels) {
    endRecording(screenKeepsPixels);
    ++_screenFrame;
}

void Renderer::beginLayerFrame(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage) {
    ENGINE_ASSERT(!_recording, "layer frame begun while a frame is recorded");
    const Target& screen = _targets.front();
    pushTarget(framebuffer, screen.pixelsWide, screen.pixelsHigh, screen.projection, texture);
    beginRecording(damage);
}

void Renderer::beginLayerPart(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage,
                              const PixelRect& part) {
    beginLayerFrame(framebuffer, texture, damage);
    _recordingPart = true;
    _recordPart = part;
}

void Renderer::beginLayerFrameFromScreen(GLuint framebuffer, Texture2D* texture, ScreenDamage& damage) {
    damage = _damage;
    beginLayerFrame(framebuffer, texture, damage);
    _screenCopyPending = texture;
}

void Renderer::endLayerFrame() {
    endRecording(true);
    popTarget();
}

bool Renderer::copyScreenToLayer(Texture2D* texture, ScreenDamage& damage) {
    ENGINE_ASSERT(!_recording, "screen copied while a frame is recorded");
    const bool copied = copyScreenInto(texture);
    damage = _damage;
    if (!copied) damage.invalidate();
    return copied;
}

bool Renderer::copyScreenInto(Texture2D* texture) {
    flush();
    const Target& screen = _targets.front();
    const bool copied = texture && texture->getPixelsWide() == screen.pixelsWide &&
                        texture->getPixelsHigh() == screen.pixelsHigh &&
                        texture->copyFromFramebuffer(screen.framebuffer);
    activateTop();
    return copied;
}

void Renderer::beginRecording(ScreenDamage& damage) {
    flush();
    _recording = true;
    _recordDepth = _targets.size();
    _recordDamage = &damage;
    _frameOrderBroken = false;
    _frame.clear();
    _frameRefs.clear();
}

void Renderer::record(const Quad& quad, Texture2D* texture, GLProgramState* state, const BlendFunc& blend) {
    const Target& screen = _targets.back();
    Vec2 pixels[4];
    quadToPixels(screen.projection, screen.pixelsWide, screen.pixelsHigh, quad, pixels);
    ScreenItem item;
    item.clip = currentClip();
    item.bounds = boundsOf(pixels, 4).intersect(item.clip);
    if (item.bounds.empty()) return;
    item.quad = quad;
    item.texture = texture->getSerial();
    item.state = state->id();
    item.stateVersion = state->version();
    item.blend = blend;
    if (state->getGLProgram()->readsQuadData()) item.quadData = _quadData;
    item.opaqueInputs = state != GLProgramState::getDefault() && state != _plainState;
    for (const PixelRect& texels : texture->changedDuring(_screenFrame)) {
        PixelRect shown;
        if (texelsOnScreen(quad, pixels, texels, texture->getPixelsWide(), texture->getPixelsHigh(), shown)) {
            shown = shown.intersect(item.bounds);
            if (!shown.empty()) item.changed.push_back(shown);
        } else {
            item.changed.assign(1, item.bounds);
            break;
        }
    }
    texture->retain();
    state->retain();
    _frame.push_back(item);
    _frameRefs.push_back({texture, state});
}

void Renderer::recordClear(const Color4F& color) {
    ScreenItem item;
    item.isClear = true;
    item.clearColor = color;
    item.clip = currentClip();
    item.bounds = item.clip;
    if (item.bounds.empty()) return;
    _frame.push_back(item);
    _frameRefs.push_back({nullptr, nullptr});
}

void Renderer::endRecording(bool keepsPixels) {
    _recording = false;
    ScreenDamage& damage = *_recordDamage;
    const PixelRect screen = topRect();
    std::vector<PixelRect> rects;
    const bool part = _recordingPart;
    _recordingPart = false;
    if (part) {
        if (damage.hasFrame() && !_frameOrderBroken) rects = damage.compare(_frame, screen);
        rects.push_back(_recordPart.intersect(screen));
    } else {
        if (!keepsPixels || _frameOrderBroken) damage.invalidate();
        rects = damage.compare(_frame, screen);
    }
    if (Texture2D* layer = _screenCopyPending) {
        _screenCopyPending = nullptr;
        // A layer redrawn whole needs none of the screen's pixels.
        const bool redrawnWhole = rects.size() == 1 && rects.front() == screen;
        if (!redrawnWhole && !copyScreenInto(layer)) {
            damage.invalidate();
            rects = damage.compare(_frame, screen);
        }
    }
    size_t first = 0;
    std::vector<bool> shown;
    bool drawn = false;
    if (!part && (&damage == &_damage) != _baseFollowsLayer) {
        if (_frameOrderBroken) {
            _base.forget();
        } else {
            _base.follow(_frame, damage.previousFrame(), screen);
        }
        if (rects.size() == 1 && rects.front() == screen) {
            first = drawBase(shown);
        } else if (!_frameOrderBroken) {
            drawn = redrawOverBase(rects);
        }
    }
    if (!drawn) redraw(rects, first, shown);
    _pixelsRedrawn = 0;
    for (const PixelRect& r : rects) _pixelsRedrawn += r.area();
    for (const ItemRefs& refs : _frameRefs) {
        if (refs.texture) refs.texture->release();
        if (refs.state) refs.state->release();
    }
    _frameRefs.clear();
    damage.keep(_frame, screen);
    // The parts drawn before may not match this frame: the next part starts afresh.
    if (part && _frameOrderBroken) damage.invalidate();
}

bool Renderer::redrawOverBase(const std::vector<PixelRect>& rects) {
    const Target& screen = _targets.back();
    Texture2D* shown = screen.texture ? screen.texture : _screenTexture;
    const size_t held = _base.count();
    const int w = screen.pixelsWide, h = screen.pixelsHigh;
    if (held == 0 || held > _frame.size() || !_baseTarget || !shown || _baseTarget->getPixelsWide() != w ||
        _baseTarget->getPixelsHigh() != h || shown->getPixelsWide() != w || shown->getPixelsHigh() != h)
        return false;
    const std::vector<PixelRect> stale = _base.stale();
    const ItemFilter heldOnly = [this](size_t k) { return _base.holds(k); };
    const ItemFilter notHeld = [this](size_t k) { return !_base.holds(k); };
    // As when the picture grows in a frame drawn whole, a screen without alpha cannot give
    // the picture its pixels.
    const bool refreshable = screen.texture || screenHasAlpha();
    for (const PixelRect& area : rects) {
        const bool fresh =
            std::none_of(stale.begin(), stale.end(), [&](const PixelRect& r) { return r.overlaps(area); });
        flush();
        const bool copied = fresh && shown->copyFromFramebuffer(_baseTarget->getFramebuffer(), area);
        activateTop();
        if (copied) {
            drawItems(held, _frame.size(), area, notHeld);
        } else if (refreshable) {
            // The picture's items first, at every pixel before the others: their pixels
            // bring the picture up to date here, then the items above it are drawn.
            drawItems(0, _frame.size(), area, heldOnly);
            flush();
            if (_baseTarget->getTexture()->copyFromFramebuffer(screen.framebuffer, area))
                _base.refreshed(area);
            activateTop();
            drawItems(held, _frame.size(), area, notHeld);
        } else {
            drawItems(0, _frame.size(), area);
        }
    }
    return true;
}

void Renderer::redraw(const std::vector<PixelRect>& rects, size_t first, const std::vector<bool>& shown) {
    ItemFilter notShown;
    if (!shown.empty()) notShown = [&shown](size_t k) { return k >= shown.size() || !shown[k]; };
    for (const PixelRect& area : rects) drawItems(first, _frame.size(), area, notShown);
}

bool Renderer::coversTarget(const ScreenItem& item) const {
    const Target& top = _targets.back();
    const PixelRect whole = topRect();
    if (item.clip != whole) return false;
    if (item.isClear) return true;
    if (item.blend != BlendFunc::DISABLE) return false;
    Vec2 corners[4];
    quadToPixels(top.projection, top.pixelsWide, top.pixelsHigh, item.quad, corners);
    return coveredArea(corners, whole) >= static_cast<double>(whole.area()) - 0.5;
}

bool Renderer::worthKeeping(size_t items) const {
    if (items >= 2) return true;
    // The copy is drawn nearest, pixel for pixel: standing for a single picture it saves
    // only the filtering (a third of its fill on a software rasterizer), for a clear nothing.
    if (items != 1 || _frame.empty() || _frame.front().isClear) return false;
    const Texture2D* texture = _frameRefs.front().texture;
    return texture && texture->isAntiAliased();
}

bool Renderer::screenHasAlpha() {
    if (_screenAlphaKnown != _targets.front().framebuffer + 1) {
        GLStateCache::instance().bindFramebuffer(_targets.front().framebuffer);
        GLint bits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &bits);
        _screenHasAlpha = bits > 0;
        _screenAlphaKnown = _targets.front().framebuffer + 1;
        activateTop();
    }
    return _screenHasAlpha;
}

size_t Renderer::drawBase(std::vector<bool>& aboveShown) {
    // Copies: pushing a target may move the stack.
    const Target screen = _targets.back();
    const int w = screen.pixelsWide, h = screen.pixelsHigh;
    const PixelRect whole = topRect();
    if (_frame.empty() || !coversTarget(_frame.front())) {
        _base.drop();
        return 0;
    }
    size_t held = _base.count();
    std::vector<PixelRect> stale = _base.stale();
    // Bringing most of the picture up to date costs as much as drawing it again.
    if (stale.size() == 1 && stale.front() == whole) {
        held = 0;
        stale.clear();
    }
    const size_t keep = std::max(held, _base.settledItems(_frame));
    std::vector<bool> above = _base.settledAbove(_frame, keep);
    if (!worthKeeping(keep + static_cast<size_t>(std::count(above.begin(), above.end(), true)))) {
        _base.drop();
        return 0;
    }
    // What the picture shows now (nothing when it is drawn again whole), and what joins it.
    const auto shows = [&](size_t k) { return k < held || (held > 0 && _base.holds(k)); };
    const auto joins = [&](size_t k) { return (k < keep || (k < above.size() && above[k])) && !shows(k); };
    const size_t end = _frame.size();
    bool grows = false;
    for (size_t k = held; k < end && !grows; ++k) grows = joins(k);
    if (_baseTarget && (_baseTarget->getPixelsWide() != w || _baseTarget->getPixelsHigh() != h))
        releaseAndNull(_baseTarget);
    if (!_baseTarget) assignRetained(_baseTarget, RenderTarget::create(w, h));
    if (!_baseTarget) return 0;
    aboveShown = above;
    const auto showPicture = [&] {
        // Copied into the screen's texture (or the layer's), the picture costs a copy of
        // memory, not a fill.
        Texture2D* shown = screen.texture ? screen.texture : _screenTexture;
        if (shown && shown->getPixelsWide() == w && shown->getPixelsHigh() == h) {
            flush();
            const bool copied = shown->copyFromFramebuffer(_baseTarget->getFramebuffer());
            activateTop();
            if (copied) return;
        }
        // Pixel for pixel, straight in clip space; the target's rows run bottom-up as the screen's do.
        pushTarget(screen.framebuffer, w, h, Mat4::identity(), screen.texture);
        addQuad(rectQuad(Rect(-1.f, -1.f, 2.f, 2.f), {255, 255, 255, 255}, true), _baseTarget->getTexture(),
                nullptr, BlendFunc::DISABLE);
        popTarget();
        _pixelsFilled += static_cast<double>(w) * h;
    };
    // A screen with alpha (and a layer) can be copied into the picture: what changed in it
    // and the items that settled are drawn once, on the screen, and the copy of those
    // pixels costs less than drawing the picture again. Otherwise they are drawn into the
    // picture, which is then drawn on the screen.
    if (!screen.texture && !screenHasAlpha()) {
        pushTarget(_baseTarget->getFramebuffer(), w, h, screen.projection);
        for (const PixelRect& r : stale) drawItems(0, end, r, shows);
        drawItems(held, end, whole, joins);
        popTarget();
        _base.hold(keep, std::move(above));
        showPicture();
        return keep;
    }
    if (held > 0) showPicture();
    for (const PixelRect& r : stale) drawItems(0, end, r, shows);
    drawItems(held, end, whole, joins);
    flush();
    Texture2D* picture = _baseTarget->getTexture();
    bool copied = true;
    if (grows) {
        copied = picture->copyFromFramebuffer(screen.framebuffer);
    } else {
        for (const PixelRect& r : stale)
            copied = picture->copyFromFramebuffer(screen.framebuffer, r) && copied;
    }
    if (copied) {
        _base.hold(keep, std::move(above));
    } else {
        _base.drop();
    }
    activateTop();
    return keep;
}

void Renderer::drawItems(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only) {
    Target& screen = _targets.back();
    const Vec2 quadData = _quadData;
    const std::vector<PixelRect> scissors = screen.scissors;
    if (!_hidesUnderSolids || end - begin < 2) {
        drawInOrder(begin, end, area, only);
    } else {
        for (size_t i = begin; i < end;) {
            // Runs of items that can take depths; a clear or a program without them draws
            // on its own between runs.
            size_t runEnd = i;
            while (runEnd < end && runEnd - i < kMaxDepthItems && !_frame[runEnd].isClear &&
                   _frameRefs[runEnd].state->getGLProgram()->carriesDepth())
                ++runEnd;
            if (runEnd - i >= 2 && findMiddles(i, runEnd, area, only, _middles) && topTakesDepth(area)) {
                drawHidingUnderSolids(i, runEnd, area, only, _middles);
                i = runEnd;
            } else {
                const size_t next = std::max(runEnd, i + 1);
                drawInOrder(i, next, area, only);
                i = next;
            }
        }
    }
    flush();
    _quadData = quadData;
    screen.scissors = scissors;
    activateTop();
}

void Renderer::drawInOrder(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only) {
    const Target& screen = _targets.back();
    for (size_t i = begin; i < end; ++i) {
        const ScreenItem& item = _frame[i];
        if (!drawsItem(i, area, only)) continue;
        const PixelRect drawn = item.clip.intersect(area);
        setRedrawScissor(drawn);
        if (item.isClear) {
            _pixelsFilled += static_cast<double>(drawn.area());
            flush();
            activateTop();
            GLStateCache::instance().setClearColor(item.clearColor.r, item.clearColor.g, item.clearColor.b,
                                                   item.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            Vec2 corners[4];
            quadToPixels(screen.projection, screen.pixelsWide, screen.pixelsHigh, item.quad, corners);
            _pixelsFilled += coveredArea(corners, drawn);
            _quadData = item.quadData;
            addQuad(item.quad, _frameRefs[i].texture, _frameRefs[i].state, item.blend);
        }
    }
}

bool Renderer::findMiddles(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only,
                           std::vector<Quad>& middles) {
    const Target& top = _targets.back();
    GLProgramState* defaultState = GLProgramState::getDefault();
    middles.assign(end - begin, Quad{});
    HiddenPixels estimate(area);
    double drawnPixels = 0.0, middlePixels = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const ScreenItem& item = _frame[i];
        if (!drawsItem(i, area, only)) continue;
        const PixelRect drawn = item.clip.intersect(area);
        Vec2 corners[4];
        quadToPixels(top.projection, top.pixelsWide, top.pixelsHigh, item.quad, corners);
        const double itemPixels = coveredArea(corners, drawn);
        drawnPixels += itemPixels;
        // Only the built-in programs are known to give the texture's alpha (times the
        // colour's) and never to discard.
        GLProgramState* state = _frameRefs[i].state;
        const bool replacesAll = item.blend == BlendFunc::DISABLE;
        const Quad& q = item.quad;
        const bool alphaMixes =
            item.blend == BlendFunc::ALPHA_PREMULTIPLIED || item.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
        const bool opaqueColour =
            q.tl.colors.a == 255 && q.bl.colors.a == 255 && q.tr.colors.a == 255 && q.br.colors.a == 255;
        const Texture2D* texture = _frameRefs[i].texture;
        Quad& middle = middles[i - begin];
        if ((state == defaultState || state == _plainState) &&
            (replacesAll || (alphaMixes && opaqueColour)) &&
            solidMiddle(q, corners, replacesAll, texture->getSolidTexels(), texture->getPixelsWide(),
                        texture->getPixelsHigh(), middle)) {
            Vec2 middleCorners[4];
            quadToPixels(top.projection, top.pixelsWide, top.pixelsHigh, middle, middleCorners);
            const double pixels = coveredArea(middleCorners, drawn);
            middlePixels += pixels;
            estimate.addMiddle(boundsOf(middleCorners, 4).intersect(drawn), pixels);
        } else {
            middle = Quad{};
        }
        estimate.addDraw(item.bounds.intersect(drawn), itemPixels);
    }
    // Depths cost a pass over the middles, a test at every pixel drawn after and a clear:
    // they pay where the middles hide more than that.
    const double cost = kMiddleCost * middlePixels + kDepthTestCost * drawnPixels +
                        kDepthClearCost * static_cast<double>(area.area());
    return middlePixels > 0.0 && estimate.hidden() > cost;
}

bool Renderer::topTakesDepth(const PixelRect& area) {
    const Target& top = _targets.back();
    const float* m = top.projection.m;
    // z must move nothing but z, and w must stay 1.
    if (m[2] != 0.f || m[6] != 0.f || m[8] != 0.f || m[9] != 0.f || m[3] != 0.f || m[7] != 0.f ||
        m[11] != 0.f || m[15] != 1.f || m[10] == 0.f)
        return false;
    RenderTarget* owner = RenderTarget::forFramebuffer(top.framebuffer);
    if (!owner || owner->getPixelsWide() != top.pixelsWide || owner->getPixelsHigh() != top.pixelsHigh ||
        !depthOnlyState())
        return false;
    flush();
    const bool cleared = owner->clearDepthForOrdering(area);
    activateTop();
    return cleared;
}

float Renderer::zForDepth(float windowDepth) const {
    const float* m = _targets.back().projection.m;
    return (2.f * windowDepth - 1.f - m[14]) / m[10];
}

void Renderer::drawHidingUnderSolids(size_t begin, size_t end, const PixelRect& area, const ItemFilter& only,
                                     const std::vector<Quad>& middles) {
    const Target& top = _targets.back();
    // Depth steps of a 16-bit buffer. Item k's middle goes at kFar - 2k steps, and the item
    // itself one step nearer: it passes over its own middle and those of the items below,
    // and fails under the middles of the items above.
    constexpr float kStep = 1.f / 65535.f;
    const auto middleDepth = [&](size_t i) {
        return zForDepth(1.f - static_cast<float>(2 * (i - begin) + 2) * kStep);
    };
    const auto itemDepth = [&](size_t i) {
        return zForDepth(1.f - static_cast<float>(2 * (i - begin) + 3) * kStep);
    };
    Texture2D* white = TextureCache::getInstance()->getWhiteTexture();
    flush();
    _drawWithDepth = true;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Front to back, so a middle under a nearer one fails its test at once.
    for (size_t i = end; i-- > begin;) {
        const ScreenItem& item = _frame[i];
        const Quad& middle = middles[i - begin];
        if (!drawsItem(i, area, only) || middle.tl.vertices == middle.br.vertices) continue;
        setRedrawScissor(item.clip.intersect(area));
        _quadDepth = middleDepth(i);
        addQuad(middle, white, _depthOnlyState, BlendFunc::DISABLE);
    }
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    for (size_t i = begin; i < end; ++i) {
        const ScreenItem& item = _frame[i];
        if (!drawsItem(i, area, only)) continue;
        const PixelRect drawn = item.clip.intersect(area);
        setRedrawScissor(drawn);
        Vec2 corners[4];
        quadToPixels(top.projection, top.pixelsWide, top.pixelsHigh, item.quad, corners);
        _pixelsFilled += coveredArea(corners, drawn);
        _quadData = item.quadData;
        _quadDepth = itemDepth(i);
        addQuad(item.quad, _frameRefs[i].texture, _frameRefs[i].state, item.blend);
        ++_depthOrderedItems;
    }
    flush();
    _drawWithDepth = false;
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::setRedrawScissor(const PixelRect& rect) {
    Target& screen = _targets.back();
    if (screen.scissors.size() == 1 && screen.scissors.back() == rect) return;
    flush();
    screen.scissors.assign(1, rect);
    activateTop();
}

Image* Renderer::readScreen(int x, int y, int width, int height) {
    const Target& screen = _targets.front();
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > screen.pixelsWide ||
        y + height > screen.pixelsHigh) {
        logError("RENDERER: cannot read %d x %d at (%d, %d) from a %d x %d screen", width, height, x, y,
                 screen.pixelsWide, screen.pixelsHigh);
        return nullptr;
    }
    flush();
    GLStateCache::instance().bindFramebuffer(screen.framebuffer);
    Image* image = Image::create();
    image->initWithSize(width, height, true);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
    activateTop();
    if (!checkGLError("readScreen")) return nullptr;
    // GL's rows run bottom-up; images run top-down.
    image->flipRows();
    unsigned char* pixels = image->getData();
    for (size_t i = 3; i < image->getDataLen(); i += 4) pixels[i] = 255;
    return image;
}

}  // namespace engine
