#include "renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

Renderer* Renderer::getInstance() {
    static Renderer renderer;
    return &renderer;
}

Renderer::Renderer() : _batch(kMaxQuadsPerBatch) {
    _targets.push_back({0, 1, 1, Mat4(), {}});
}

void Renderer::createBuffers() {
    GLStateCache& gl = GLStateCache::instance();
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    _vertexBuffer.reset(names[0]);
    _indexBuffer.reset(names[1]);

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

    // The vertex layout never changes and only this buffer feeds it, so the attribute
    // pointers are set once.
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
bool allOpaqueWhite(const Quad& q) {
    const Color4B white{255, 255, 255, 255};
    return q.tl.colors == white && q.bl.colors == white && q.tr.colors == white && q.br.colors == white;
}
}  // namespace

void Renderer::addQuad(const Quad& quad, Texture2D* texture, GLProgramState* state, const BlendFunc& blend) {
    if (!texture) texture = TextureCache::getInstance()->getWhiteTexture();
    GLProgramState* defaultState = GLProgramState::getDefault();
    if (!state) state = defaultState;
    if (state == defaultState && allOpaqueWhite(quad) && plainState()) state = _plainState;
    if (!texture || !state) return;
    uint64_t version = state->version();
    if (_batchCount > 0 && (texture != _batchTexture || state != _batchState || version != _batchVersion ||
                            blend != _batchBlend || _batchCount == static_cast<size_t>(kMaxQuadsPerBatch))) {
        drawBatch();
    }
    if (_batchCount == 0) {
        // Held for the batch's life, so a node dying before the flush cannot leave it
        // pointing at freed memory.
        assignRetained(_batchTexture, texture);
        assignRetained(_batchState, state);
        _batchVersion = version;
        _batchBlend = blend;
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
    gl.bindArrayBuffer(_vertexBuffer.get());
    gl.bindElementBuffer(_indexBuffer.get());
    // A fresh data store each batch, so the driver need not wait for the previous draw.
    // Measured on llvmpipe: about 2 us a dab cycle, as with client arrays; orphaning with
    // glBufferData(NULL) and then glBufferSubData took 20 us.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batchCount * sizeof(Quad)), _batch.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_batchCount * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    _quads += static_cast<unsigned>(_batchCount);
    _batchCount = 0;
    releaseAndNull(_batchTexture);
    releaseAndNull(_batchState);
}

void Renderer::setProjection(const Mat4& projection) {
    Mat4& current = _targets.back().projection;
    if (std::memcmp(current.m, projection.m, sizeof projection.m) == 0) return;
    flush();
    current = projection;
}

const Mat4& Renderer::getProjection() const {
    return _targets.back().projection;
}

void Renderer::setScreen(int pixelsWide, int pixelsHigh, const Mat4& projection) {
    flush();
    Target& screen = _targets.front();
    screen.pixelsWide = std::max(pixelsWide, 1);
    screen.pixelsHigh = std::max(pixelsHigh, 1);
    screen.projection = projection;
    if (isScreenTarget()) activateTop();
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
    flush();
    activateTop();
    GLStateCache::instance().setClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

Renderer::PixelRect Renderer::toPixels(const Rect& worldRect) const {
    const Target& top = _targets.back();
    const Mat4& p = top.projection;
    auto toPixel = [&](float x, float y) {
        float cx = p.m[0] * x + p.m[4] * y + p.m[12];
        float cy = p.m[1] * x + p.m[5] * y + p.m[13];
        float cw = p.m[3] * x + p.m[7] * y + p.m[15];
        if (cw == 0.f) cw = 1.f;
        return Vec2((cx / cw + 1.f) * 0.5f * top.pixelsWide, (cy / cw + 1.f) * 0.5f * top.pixelsHigh);
    };
    Vec2 a = toPixel(worldRect.getMinX(), worldRect.getMinY());
    Vec2 b = toPixel(worldRect.getMaxX(), worldRect.getMaxY());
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
}

void Renderer::pushTarget(GLuint framebuffer, int pixelsWide, int pixelsHigh, const Mat4& projection) {
    flush();
    _targets.push_back({framebuffer, pixelsWide, pixelsHigh, projection, {}});
    activateTop();
}

void Renderer::popTarget() {
    ENGINE_ASSERT(_targets.size() > 1, "popTarget on the screen");
    if (_targets.size() <= 1) return;
    flush();
    _targets.pop_back();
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
    GLStateCache::instance().bindFramebuffer(0);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(rowBytes * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    activateTop();
    if (!checkGLError("readScreen")) return nullptr;
    // GL's rows run bottom-up; images run top-down.
    std::vector<unsigned char> upright(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&upright[rowBytes * row], &pixels[rowBytes * (height - 1 - row)], rowBytes);
    }
    for (size_t i = 3; i < upright.size(); i += 4) upright[i] = 255;
    Image* image = Image::create();
    image->initWithRawData(upright.data(), width, height, true);
    return image;
}

}  // namespace engine
