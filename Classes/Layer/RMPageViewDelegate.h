#pragma once

#include "engine/math/Geometry.h"

class RMPageView;

// What the owner of a paged tool view tells it and hears from it.
class RMPageViewDelegate {
public:
    virtual ~RMPageViewDelegate() = default;
    // The size of one page; asked once, when the view is made.
    virtual engine::Size sizeForPerPage() = 0;
    // After the content moved at once, and on the frames of an animated scroll.
    virtual void pageViewDidScroll(RMPageView* view) {}
};
