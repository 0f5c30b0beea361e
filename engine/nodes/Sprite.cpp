/*
 * Keeps a textured rectangle as a quad in node space and sends it to the renderer. The setters for
 * texture, rectangle, frame and flips feed two separate steps: updateQuadPositions places the
 * corners from the rectangle, content size and trimming offset, and updateTextureCoords turns the
 * rectangle into fractions of the texture; updateColor fills in the vertex colours. On drawing, a
 * copy of that quad is moved to world space, dropped if it misses the target, and then sent in
 * whichever form costs least: the whole quad, an octagon around the visible part, or a set of
 * smaller pieces.
 */
#include "engine/nodes/Sprite.h"
#include "engine/renderer/PicturePieces.h"
#include "engine/renderer/VisibleOutline.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/VisibleRect.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here because the size is read from the texture before initWithTexture gets a chance
    // to refuse null.
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logError("SPRITE: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    // Gives back the reference that setTexture took with assignRetained.
    releaseAndNull(_texture);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The texture cache logs a missing or broken picture.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0.f, 0.f, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Not the virtual init(): a subclass whose init() loads a picture calls these.
    if (!Sprite::init() || !texture) return false;
    // On a sprite without a rectangle this first shows the whole texture; the next call then
    // narrows it to the wanted rectangle, so the order matters.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Sprite::init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

// Takes a reference to the new texture and drops the one to the old. Setting the same texture
// again changes nothing, not even the rectangle.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    assignRetained(_texture, texture);
    if (!_hasRect && _texture) {
        const Size size = _texture->getContentSize();
        setTextureRect(Rect(0.f, 0.f, size.width, size.height));
    } else {
        // The rectangle stays, but its coordinates are fractions of the texture's size: x = 64 is
        // 0.5 in a texture 128 wide and 0.25 in one 256 wide.
        updateTextureCoords();
    }
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setTexture(texture);
    // Clears the offset an earlier trimmed frame may have left. It has to happen before
    // setTextureRect, which places the corners from it; otherwise the whole picture would be drawn
    // off centre.
    _unflippedOffset = Vec2();
    const Size size = texture->getContentSize();
    setTextureRect(Rect(0.f, 0.f, size.width, size.height));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The size in `rect` is that of the upright picture, also when `rotated` says it is stored turned.
// From here on _hasRect is set, so a later setTexture keeps this rectangle.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _hasRect = true;
    // Must come before updateQuadPositions, which centres the rectangle within the content size.
    setContentSize(untrimmedSize);
    updateQuadPositions();
    updateTextureCoords();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored before the rectangle is set, because setTextureRect computes the corner positions
    // from this offset.
    _unflippedOffset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The offset is the unflipped one and flips are not recorded, so the frame describes the
    // picture as it lies in the texture. Without a texture, createWithTexture returns null.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Rotation, offset and original size are not compared: two frames that share a texture and
    // rectangle both count as displayed.
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_rect);
}

// A flip needs both steps: the trimmed rectangle moves to its mirrored place within the content
// size, and the picture inside it is mirrored through the texture coordinates.
void Sprite::setFlippedX(bool flipped) {
    if (flipped == _flippedX) return;
    _flippedX = flipped;
    updateQuadPositions();
    updateTextureCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == _flippedY) return;
    _flippedY = flipped;
    updateQuadPositions();
    updateTextureCoords();
}

void Sprite::updateQuadPositions() {
    Vec2 offset = _unflippedOffset;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    const Size& size = getContentSize();
    // Centres the trimmed rectangle in the content size, then shifts it by the offset. With
    // content 100 wide, a rectangle 60 wide and offset 10, x starts at 10 + 20 = 30 and ends at
    // 90; flipped, it starts at -10 + 20 = 10 and ends at 70, the exact mirror image.
    _offsetPosition = {offset.x + (size.width - _rect.size.width) / 2.f,
                       offset.y + (size.height - _rect.size.height) / 2.f};
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1};
    _quad.br.vertices = {x2, y1};
    _quad.tl.vertices = {x1, y2};
    _quad.tr.vertices = {x2, y2};
}

void Sprite::updateTextureCoords() {
    if (!_texture) return;
    const Size size = _texture->getContentSize();
    // Avoids dividing by zero; the previous coordinates stay in place.
    if (size.width <= 0.f || size.height <= 0.f) return;
    const float left = _rect.origin.x / size.width, top = _rect.origin.y / size.height;
    // A turned picture takes up its height across the texture and its width down it. A 40 x 20
    // picture stored at (0, 0) in a 100 x 100 texture has right = 0.2 and bottom = 0.4.
    if (_rectRotated) {
        // Stored turned 90 degrees clockwise: the picture's top edge runs down the
        // right side of the stored rectangle.
        const float right = (_rect.origin.x + _rect.size.height) / size.width;
        const float bottom = (_rect.origin.y + _rect.size.width) / size.height;
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
    } else {
        const float right = (_rect.origin.x + _rect.size.width) / size.width;
        const float bottom = (_rect.origin.y + _rect.size.height) / size.height;
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
    }
    // Flips swap coordinates between the picture's own corners, after the rotated case has been
    // resolved, so the same swaps work for upright and turned storage. Both flips together amount
    // to a half turn.
    if (_flippedX) {
        std::swap(_quad.tl.texCoords, _quad.tr.texCoords);
        std::swap(_quad.bl.texCoords, _quad.br.texCoords);
    }
    if (_flippedY) {
        std::swap(_quad.tl.texCoords, _quad.bl.texCoords);
        std::swap(_quad.tr.texCoords, _quad.br.texCoords);
    }
}

void Sprite::updateColor() {
    // Textures hold premultiplied alpha, so the vertex colour is premultiplied too.
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B& color = getDisplayedColor();
    // The product is computed as int, so 255 * 255 does not overflow a byte, and dividing last
    // keeps the precision: 200 at opacity 128 gives 25600 / 255 = 100, rounded down.
    const Color4B premultiplied(static_cast<uint8_t>(color.r * opacity / 255),
                                static_cast<uint8_t>(color.g * opacity / 255),
                                static_cast<uint8_t>(color.b * opacity / 255), opacity);
    _quad.tl.colors = _quad.tr.colors = _quad.bl.colors = _quad.br.colors = premultiplied;
}

// With these blends and the default program, zero opacity leaves the target as it was, which is
// what lets draw skip the sprite. Another blend or a custom program may still change pixels at
// zero opacity.
bool Sprite::usesStandardBlend() const {
    return !getGLProgramState() &&
           (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED ||
            _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED || _blendFunc == BlendFunc::ADDITIVE);
}

BlendFunc Sprite::getDrawBlendFunc() const {
    // At alpha 1 the premultiplied blend gives source + 0 * target, which is the plain source. A
    // custom program could output another alpha, so it keeps the requested blend.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED && !getGLProgramState() && _texture &&
        _texture->isOpaque() && getDisplayedOpacity() == 255)
        return BlendFunc::DISABLE;
    return _blendFunc;
}

// Answers true only when every condition holds, since a wrong true would leave uncleared pixels
// showing. Uses the drawn rectangle rather than the content size, so trimmed margins do not count
// as covered.
bool Sprite::coversOpaquely(const AffineTransform& nodeToWorld, const Rect& worldRect) const {
    if (!_texture || !_texture->isOpaque() || getDisplayedOpacity() != 255 || getGLProgramState())
        return false;
    if (_blendFunc != BlendFunc::ALPHA_PREMULTIPLIED && _blendFunc != BlendFunc::DISABLE) return false;
    // Only an unrotated quad is a rectangle on screen.
    if (nodeToWorld.b != 0.f || nodeToWorld.c != 0.f) return false;
    const Rect drawn = nodeToWorld.applyToRect(Rect(_offsetPosition, _rect.size));
    return drawn.getMinX() <= worldRect.getMinX() && drawn.getMaxX() >= worldRect.getMaxX() &&
           drawn.getMinY() <= worldRect.getMinY() && drawn.getMaxY() >= worldRect.getMaxY();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture) return;
    if (getDisplayedOpacity() == 0 && usesStandardBlend()) return;
    // Works on a copy: _quad stays in node space and serves again for the next draw.
    Quad quad = _quad;
    V2F_C4B_T2F* corners[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    for (int i = 0; i < 4; ++i) {
        Vec2& p = corners[i]->vertices;
        p = nodeToWorld.apply(p);
        // The first corner seeds the bounds; starting from zero would stretch them to the world
        // origin.
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    const Rect visible = visibleWorldRect(renderer.getProjection());
    // Compares the bounding box, so a rotated sprite just outside a corner of the target may still
    // be sent. A box that only touches the edge is kept.
    if (maxX < visible.getMinX() || minX > visible.getMaxX() || maxY < visible.getMinY() ||
        minY > visible.getMaxY())
        return;
    // The picture's edges on the target, in pixels.
    const Mat4& p = renderer.getProjection();
    // Clip space runs from -1 to 1, two units over the whole target, so half the target's size
    // converts to pixels. Only differences between corners go through toPixels, so the
    // projection's translation is left out. With m[0] = 2/960 and a target 1920 wide, an edge 100
    // units long becomes 100 * 2/960 * 960 = 200 pixels.
    const float halfW = renderer.targetPixelsWide() * 0.5f, halfH = renderer.targetPixelsHigh() * 0.5f;
    const auto toPixels = [&](const Vec2& v) {
        return Vec2((p.m[0] * v.x + p.m[4] * v.y) * halfW, (p.m[1] * v.x + p.m[5] * v.y) * halfH);
    };
    const Vec2 across = toPixels(quad.tr.vertices - quad.tl.vertices);
    const Vec2 down = toPixels(quad.bl.vertices - quad.tl.vertices);
    const VisibleOutline* outline = trimmingOutline();
    const PicturePieces* pieces = trimmingPieces(quad, renderer);
    const float wholeCost = wholeDrawCost(across, down);
    // Without an outline its cost equals the whole quad's, so the comparisons below need no
    // separate null case.
    const float outlineCost = outline ? outlineDrawCost(*outline, across, down) : wholeCost;
    // Pieces must be strictly cheaper than both other ways; on a tie the simpler form wins.
    if (pieces && piecesDrawCost(*pieces, _texture->getPixelsWide(), _texture->getPixelsHigh(), across,
                                 down) < std::min(wholeCost, outlineCost)) {
        drawPieces(renderer, quad, *pieces);
        return;
    }
    // An outline that saves nothing is dropped, and the sprite goes out as one quad.
    if (outlineCost >= wholeCost) outline = nullptr;
    if (!outline) {
        renderer.addQuad(quad, _texture, getGLProgramState(), getDrawBlendFunc());
        return;
    }
    // The quad is a parallelogram in world space, so a point of the picture at (u, v)
    // maps linearly; the octagon goes out as three convex quads.
    auto at = [&quad](const Vec2& uv) {
        V2F_C4B_T2F v;
        v.vertices = quad.tl.vertices + (quad.tr.vertices - quad.tl.vertices) * uv.x +
                     (quad.bl.vertices - quad.tl.vertices) * uv.y;
        v.texCoords = quad.tl.texCoords + (quad.tr.texCoords - quad.tl.texCoords) * uv.x +
                      (quad.bl.texCoords - quad.tl.texCoords) * uv.y;
        // updateColor gives all four corners the same colour, so nothing needs interpolating.
        v.colors = quad.tl.colors;
        return v;
    };
    const auto& c = outline->corners;
    for (const auto& part : kOutlinePieces) {
        // The batcher draws (tl, bl, tr) and (br, tr, bl): bl-tr is the shared diagonal.
        Quad piece;
        // Each part holds four indexes into the outline's corners, in the order bl, tl, tr, br.
        piece.bl = at(c[part[0]]);
        piece.tl = at(c[part[1]]);
        piece.tr = at(c[part[2]]);
        piece.br = at(c[part[3]]);
        renderer.addQuad(piece, _texture, getGLProgramState(), getDrawBlendFunc());
    }
}

// Expects `quad` already in world space and a texture that is not null, which draw has checked.
// Returning null makes draw choose between the outline and the whole quad.
const PicturePieces* Sprite::trimmingPieces(const Quad& quad, const Renderer& renderer) const {
    if (!showsWholePicture()) return nullptr;
    const PicturePieces* pieces = _texture->getPicturePieces();
    if (!pieces) return nullptr;
    // Pieces meet along shared edges without gaps or overlaps only when every edge runs
    // along a row or a column: a vertex between two others then lies exactly on their line.
    const Mat4& p = renderer.getProjection();
    if (p.m[1] != 0.f || p.m[4] != 0.f) return nullptr;
    // The comparisons are exact on purpose: even a slight tilt is refused, and so is a quarter
    // turn, where tl and tr no longer share a y.
    if (quad.tl.vertices.y != quad.tr.vertices.y || quad.bl.vertices.y != quad.br.vertices.y ||
        quad.tl.vertices.x != quad.bl.vertices.x || quad.tr.vertices.x != quad.br.vertices.x)
        return nullptr;
    return pieces;
}

void Sprite::drawPieces(Renderer& renderer, const Quad& quad, const PicturePieces& pieces) {
    const BlendFunc blend = getDrawBlendFunc();
    // A piece whose texels are all opaque gives the same pixels without blending when the
    // blend only mixes by the picture's alpha and nothing lowers that alpha.
    const bool solidWithoutBlend =
        !getGLProgramState() && getDisplayedOpacity() == 255 &&
        (blend == BlendFunc::ALPHA_PREMULTIPLIED || blend == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Pieces are measured in texels, so they are divided by the size in pixels, not by the content
    // size in points.
    const float w = static_cast<float>(_texture->getPixelsWide()),
                h = static_cast<float>(_texture->getPixelsHigh());
    const auto at = [&quad](float u, float v) {
        V2F_C4B_T2F corner;
        corner.vertices = quad.tl.vertices + (quad.tr.vertices - quad.tl.vertices) * u +
                          (quad.bl.vertices - quad.tl.vertices) * v;
        corner.texCoords = quad.tl.texCoords + (quad.tr.texCoords - quad.tl.texCoords) * u +
                           (quad.bl.texCoords - quad.tl.texCoords) * v;
        corner.colors = quad.tl.colors;
        return corner;
    };
    // Opaque pieces first, then the blended ones: they do not overlap, so the order does
    // not change the pixels, and each kind goes out as one batch.
    for (const bool opaquePass : {true, false}) {
        for (const PicturePiece& piece : pieces.pieces) {
            const bool solid = solidWithoutBlend && piece.opaque;
            if (solid != opaquePass) continue;
            // Fractions of the picture from its top-left corner: texels 32 to 96 in a picture 128
            // wide give u0 = 0.25 and u1 = 0.75. Since v grows from tl towards bl, top() supplies
            // the lower corners.
            const float u0 = piece.texels.x / w, u1 = piece.texels.right() / w;
            const float v0 = piece.texels.y / h, v1 = piece.texels.top() / h;
            Quad drawn;
            drawn.tl = at(u0, v0);
            drawn.tr = at(u1, v0);
            drawn.bl = at(u0, v1);
            drawn.br = at(u1, v1);
            renderer.addQuad(drawn, _texture, getGLProgramState(), solid ? BlendFunc::DISABLE : blend);
        }
    }
}

// Guards the outline and the pieces, which describe the complete upright picture and would be
// misplaced on a part of it. Reads _texture without a check, so callers must have one.
bool Sprite::showsWholePicture() const {
    if (_rectRotated || _flippedX || _flippedY) return false;
    return _rect.origin.x == 0.f && _rect.origin.y == 0.f && _rect.size == _texture->getContentSize();
}

const VisibleOutline* Sprite::trimmingOutline() const {
    return showsWholePicture() ? _texture->getVisibleOutline() : nullptr;
}

}  // namespace engine
