#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

// True when a touch at `worldPoint` lands on `node` as the player sees it: the node and
// all its ancestors are visible, the point lies inside the node's bounding box in its
// parent's space (edges included), and inside the rectangle of every clipping ancestor
// (a scroll view or table showing only part of its rows). False for a null node.
bool isTouchOnNode(const engine::Node* node, const engine::Vec2& worldPoint);

// The move from `from` to `to` with each component truncated toward zero: true when
// either reaches 10 points.
bool isTouchMoveFar(const engine::Vec2& from, const engine::Vec2& to);
