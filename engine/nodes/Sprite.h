#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;
struct PicturePieces;
struct VisibleOutline;

// A textured quad: a rectangle of a texture (in points, origin at the texture's
// top-left) drawn at the node's content size, centred on its position by default
// (anchor (0.5, 0.5)). A trimmed frame draws only its trimmed rectangle, at its place
// within the original size. Blending defaults to premultiplied alpha; a sprite showing
// an opaque texture at full opacity with the default program draws with blending off
// (same pixels, less work). Sprites that lie wholly outside the target are not drawn.
class Sprite : public Node {
public:
    // An empty sprite: no texture, draws nothing until given one. Auto-released.
    static Sprite* create();
    // The picture `file` (through the texture cache). Null, with one log line, when the
    // picture cannot be loaded. Auto-released.
    static Sprite* create(const std::string& file);
    // Null for a null texture. Auto-released.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame, or a name the SpriteFrameCache does not know. Auto-released.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    // Each returns false (and leaves the sprite empty) when the texture is missing.
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Changes the texture and keeps the rectangle, except that a sprite without a
    // rectangle yet shows the whole texture. Retained.
    virtual void setTexture(Texture2D* texture);
    // The whole picture `file`; false (logged) when it cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture; }
    // `rect` in points within the texture; the content size becomes `untrimmedSize`
    // (the rectangle's size by default).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Shows the frame (texture, rectangle, trimming). Null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // A new frame describing what the sprite shows now (auto-released); null when empty.
    SpriteFrame* getSpriteFrame() const;
    // True when the sprite shows that frame's texture and rectangle.
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The blending the sprite draws with now (DISABLE for an opaque sprite).
    BlendFunc getDrawBlendFunc() const;

    // The four corners in the node's space, with texture coordinates and colour.
    const Quad& getQuad() const { return _quad; }
    // Where the drawn rectangle starts within the content size (trimming, flips).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // True when this sprite's own quad paints all of `worldRect` opaquely when drawn
    // with `nodeToWorld`; the Director then skips clearing the screen.
    bool coversOpaquely(const AffineTransform& nodeToWorld, const Rect& worldRect) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    void updateColor() override;

private:
    void updateQuadPositions();
    // The picture's visible outline when this sprite shows the whole, unflipped picture.
    const VisibleOutline* trimmingOutline() const;
    // True when the sprite shows its whole picture, upright and unflipped.
    bool showsWholePicture() const;
    // The pieces to draw `quad` (on the target, upright) as; null when drawing them does not pay.
    const PicturePieces* trimmingPieces(const Quad& quad, const Renderer& renderer) const;
    void drawPieces(Renderer& renderer, const Quad& quad, const PicturePieces& pieces);
    void updateTextureCoords();
    bool usesStandardBlend() const;

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    bool _hasRect = false;
    Vec2 _unflippedOffset;  // trimmed centre minus original centre, y up
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Quad _quad{};
};

}  // namespace engine
