#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Node.h"

// The edges of the real screen a design point keeps its distance from; combined with |.
// With no edge the point stays where it is in the centred design area. Top wins over
// Bottom; Left and Right together cancel out.
enum class ScreenEdge : unsigned {
    None = 0,
    Top = 1u << 0,
    Bottom = 1u << 1,
    Left = 1u << 2,
    Right = 1u << 3
};

constexpr ScreenEdge operator|(ScreenEdge a, ScreenEdge b) {
    return static_cast<ScreenEdge>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasEdge(ScreenEdge edges, ScreenEdge edge) {
    return (static_cast<unsigned>(edges) & static_cast<unsigned>(edge)) != 0;
}

// Screen adaptation. Layout is written for a design area (640 x 960) centred in a
// real design area with the screen's aspect ratio; this class computes that area once
// at launch and maps design points into it, optionally keeping their distance from
// the top, bottom, left or right edge of the real screen. Static members only.
class ZRVisibleRect {
public:
    // Computes every value below from the view's frame size in pixels and the design
    // size. A size with a side that is not positive is refused (logged) and leaves the
    // state as it was.
    static void setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize);

    // ((real width - design width) / 2, (real height - design height) / 2).
    static engine::Vec2 getDesignOffset();
    // The frame size divided by the real design scale.
    static engine::Size getRealDesignSize();
    static engine::Size getDesignSize();
    static engine::Size getFrameSize();
    // min(frame width / design width, frame height / design height).
    static float getRealDesignScale();
    // 0.5 when a side of the frame is at least 2000 pixels, else 1.0.
    static float getHdDesignScale();

    // The real-design point for design point (x, y): centred by the offset, then moved
    // to keep its distance from the given edges.
    static engine::Vec2 getPosition(float x, float y, ScreenEdge edges = ScreenEdge::None);
    // Places `node` (not retained; nothing happens when null) at getPosition(point.x,
    // point.y, edges).
    static void setPosition(engine::Node* node, const engine::Vec2& point,
                            ScreenEdge edges = ScreenEdge::None);
    // The rectangle moved by the offset; its size is kept.
    static engine::Rect getRect(float x, float y, float width, float height);
    // The uniform scale, never below 1, at which a picture of `size` points centred on the
    // design area covers the whole real design area: a backdrop keeps its proportions on a
    // screen taller or wider than it was drawn for. 1 for a size with a side that is not positive.
    static float getCoverScale(const engine::Size& size);

    ZRVisibleRect() = delete;

private:
    static engine::Size s_frameSize;
    static engine::Size s_designSize;
    static engine::Size s_realDesignSize;
    static engine::Vec2 s_designOffset;
    static float s_realDesignScale;
    static float s_hdDesignScale;
};
