#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A container widget: an optional background (a solid colour, a vertical gradient
// and/or a picture centred in it) and optional clipping of everything it draws to its
// rectangle. Children keep the positions they are given (absolute layout). While it
// clips, children whose bounding box lies wholly outside the rectangle are not drawn
// (a child with a zero content size is always drawn, since its extent is unknown).
// Clipping uses the axis-aligned world rectangle of the layout, so it is meant for
// layouts that are not rotated. Touch starts disabled.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class Type { ABSOLUTE };

    // An empty layout of size 0 x 0. Auto-released; never null.
    static Layout* create();

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    bool isClippingContent() const override { return _clippingEnabled; }

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _color = color; }
    // A gradient from `start` at the top to `end` at the bottom.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return _color; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }

    void setLayoutType(Type type) { _type = type; }
    Type getLayoutType() const { return _type; }

    // Restricts drawing of the children to those meeting `rect` (in this layout's
    // space); scroll views set it on their inner container. Off when `enabled` is false.
    void setChildCullRect(bool enabled, const Rect& rect);

    void setContentSize(const Size& size) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    Layout() = default;

    void drawBackGroundColor(Renderer& renderer, const AffineTransform& nodeToWorld);

private:
    bool isCulled(const Node* child) const;

    bool _clippingEnabled = false;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = {255, 255, 255};
    Color3B _gradientStart = {255, 255, 255};
    Color3B _gradientEnd = {0, 0, 0};
    uint8_t _colorOpacity = 255;
    Type _type = Type::ABSOLUTE;
    bool _cullChildren = false;
    Rect _cullRect;
};

}  // namespace engine
