/*
 * Tells touch sprites whether a point lands on a node as shown, and whether a finger has moved far
 * enough to count. Both tests work from their arguments and keep no state.
 */
#include "Utils/TouchHitTest.h"

#include <cstdlib>

#include "engine/math/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/ui/Widget.h"

bool isTouchOnNode(const engine::Node* node, const engine::Vec2& worldPoint) {
    if (!node) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const engine::Node* parent = node->getParent();
    // The bounding box is in the parent's space, so the point is converted to it; without a parent
    // the world point serves as it is.
    const engine::Vec2 inParent = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
    if (!node->getBoundingBox().containsPoint(inParent)) return false;
    for (const engine::Node* n = parent; n; n = n->getParent()) {
        const auto* widget = dynamic_cast<const engine::Widget*>(n);
        if (!widget || !widget->isClippingContent()) continue;
        // A clipping widget's area starts at (0, 0) in its own space, whatever its position or
        // scale.
        const engine::Rect shown(engine::Vec2(), widget->getContentSize());
        if (!shown.containsPoint(widget->convertToNodeSpace(worldPoint))) return false;
    }
    return true;
}

bool isTouchMoveFar(const engine::Vec2& from, const engine::Vec2& to) {
    const int dx = static_cast<int>(to.x - from.x);
    const int dy = static_cast<int>(to.y - from.y);
    // Truncation makes 9.9 count as 9, which is near, while 10.0 and -10.0 are far.
    return std::abs(dx) > 9 || std::abs(dy) > 9;
}
