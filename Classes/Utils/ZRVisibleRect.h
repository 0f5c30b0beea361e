#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Node.h"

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
    // to keep its distance from the flagged edges (top wins over bottom; left and right
    // together cancel out).
    static engine::Vec2 getPosition(float x, float y, bool top, bool bottom, bool left, bool right);
    // Places `node` (not retained; nothing happens when null) at getPosition(point.x,
    // point.y, top, bottom, left, right).
    static void setPosition(engine::Node* node, const engine::Vec2& point, bool top, bool bottom, bool left,
                            bool right);
    // getPosition with no right flag.
    static engine::Vec2 getTargetPoint(const engine::Vec2& point, bool top, bool bottom, bool left);
    // The rectangle moved by the offset; its size is kept.
    static engine::Rect getRect(float x, float y, float width, float height);

    ZRVisibleRect() = delete;

private:
    static engine::Size s_frameSize;
    static engine::Size s_designSize;
    static engine::Size s_realDesignSize;
    static engine::Vec2 s_designOffset;
    static float s_realDesignScale;
    static float s_hdDesignScale;
};
