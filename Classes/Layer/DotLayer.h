#pragma once

#include "Layer/ParentLayer.h"
#include "engine/math/Vec2.h"

// A row of page dots, 20 points apart from the layer's origin, with the dot of the
// current page highlighted. Dot j (1-based) is a child sprite tagged 100 + j. Unlike
// the other popup layers it has no veil and no key listener.
class DotLayer : public ParentLayer {
public:
    static constexpr int kDotTagBase = 100;
    static constexpr float kDotSpacing = 20.f;

    // Auto-released; null when the layer cannot be set up.
    static DotLayer* create();
    // A plain engine layer.
    bool init() override;

    // Rebuilds the dots for `count` pages and highlights page 1.
    void refreshPage(int count);
    // Highlights the 1-based `page` instead of the page highlighted before.
    void changePage(int page);
    // The two halves of changePage: un-highlight the old page, highlight the new one.
    // A page without a dot changes nothing.
    void changeOldDot();
    void changeNewDot();

    int getDotCount() const { return _dotCount; }
    int getCurrentPage() const { return _newPage; }
    // Kept for the owner; the layer never reads it.
    virtual engine::Vec2 getDotPoint() const { return _dotPoint; }
    virtual void setDotPoint(const engine::Vec2& point) { _dotPoint = point; }

protected:
    DotLayer() = default;

private:
    void showDot(int page, const char* picture);

    int _oldPage = 1;
    int _newPage = 1;
    int _dotCount = 0;
    engine::Vec2 _dotPoint;
};
