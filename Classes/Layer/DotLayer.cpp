/*
 * Keeps one sprite per page and marks the current page by swapping pictures, finding each dot
 * again by its tag.
 */
#include "Layer/DotLayer.h"

#include "engine/nodes/Sprite.h"

namespace {
constexpr const char* kDotPicture = "common/dot_1.png";
constexpr const char* kCurrentDotPicture = "common/dot_2.png";
}  // namespace

DotLayer* DotLayer::create() {
    auto* layer = new DotLayer();
    return engine::finishCreate(layer, layer->init());
}

bool DotLayer::init() {
    return engine::Layer::init();
}

void DotLayer::refreshPage(int count) {
    // Uses the old count, so it must run before _dotCount is changed.
    for (int j = 1; j <= _dotCount; ++j) removeChildByTag(kDotTagBase + j);
    _dotCount = 0;
    for (int j = 1; j <= count; ++j) {
        engine::Sprite* dot = engine::Sprite::create(kDotPicture);
        if (!dot) dot = engine::Sprite::create();
        // The third dot, for example, stands at x = 20 * 2 = 40.
        dot->setPosition(kDotSpacing * (j - 1), 0.f);
        addChild(dot, 0, kDotTagBase + j);
    }
    _oldPage = _newPage = 1;
    _dotCount = count;
    changeNewDot();
}

void DotLayer::changePage(int page) {
    _newPage = page;
    // The old dot goes first: when `page` is already the current one, the second call highlights
    // it again.
    changeOldDot();
    changeNewDot();
    _oldPage = _newPage;
}

void DotLayer::changeOldDot() {
    showDot(_oldPage, kDotPicture);
}

void DotLayer::changeNewDot() {
    showDot(_newPage, kCurrentDotPicture);
}

void DotLayer::showDot(int page, const char* picture) {
    auto* dot = dynamic_cast<engine::Sprite*>(getChildByTag(kDotTagBase + page));
    if (dot) dot->setTexture(picture);
}
