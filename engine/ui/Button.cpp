/*
 * Keeps up to three sprites, one per state, and shows one of them at a time. The load methods
 * replace a sprite and bring its visibility in line with the widget's current state; the
 * press-state callbacks pick a sprite, scale and tint and hand them to show(), which does the
 * switching. The normal picture sets the content size that the others are centred in, and also
 * stands in for a missing pressed or disabled one.
 */
#include "engine/ui/Button.h"

#include "engine/actions/ScaleTo.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {

// Marks the zoom so that show() can stop it without touching other actions on the sprite.
constexpr int kZoomActionTag = 0x5A00;
constexpr float kZoomSeconds = 0.05f;
constexpr Color3B kGreyed = {128, 128, 128};

}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    auto* button = new Button();
    const bool initialised = button->init();
    if (initialised) button->loadTextures(normalImage, pressedImage, disabledImage, type);
    return finishCreate(button, initialised);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
    return true;
}

void Button::centre(Node* node) const {
    if (node) node->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
}

void Button::load(Sprite*& slot, const std::string& file, TextureResType type) {
    if (slot) {
        removeRendererChild(slot);
        // `slot` refers to the member itself, so an empty name or a failed load below leaves that
        // state without a picture, not with a pointer to the removed one.
        slot = nullptr;
    }
    if (file.empty()) return;
    slot = type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file);
    if (!slot) return;
    slot->setAnchorPoint(Vec2(0.5f, 0.5f));
    addRendererChild(slot);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    load(_normal, file, type);
    setContentSize(_normal ? _normal->getContentSize() : Size());
    // The content size may just have changed, so the other two pictures have to be centred again
    // as well.
    for (Sprite* sprite : {_normal, _pressed, _disabled}) centre(sprite);
    onPressStateChangedToNormal();
    if (!isBright()) onPressStateChangedToDisabled();
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    load(_pressed, file, type);
    centre(_pressed);
    if (_pressed) _pressed->setVisible(isHighlighted());
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    load(_disabled, file, type);
    centre(_disabled);
    if (_disabled) _disabled->setVisible(!isBright());
}

// Makes `shown` the only visible picture; null hides them all. Hidden pictures return to scale 1
// at once, while the shown one keeps its present scale as the start of the zoom. Pressing and
// releasing a button without a pressed picture thus animates the normal one from 1 to 1.1 and
// back, at the default zoom scale.
void Button::show(Sprite* shown, float scale, const Color3B& tint) {
    for (Sprite* sprite : {_normal, _pressed, _disabled}) {
        if (!sprite) continue;
        sprite->setVisible(sprite == shown);
        // A zoom still running from the previous state would go on changing the scale set below.
        sprite->stopActionByTag(kZoomActionTag);
        if (sprite != shown) sprite->setScale(1.f);
    }
    if (!shown) return;
    shown->stopActionByTag(kZoomActionTag);
    if (_pressedActionEnabled && shown->getScaleX() != scale) {
        Action* zoom = shown->runAction(ScaleTo::create(kZoomSeconds, scale));
        if (zoom) zoom->setTag(kZoomActionTag);
    } else {
        shown->setScale(scale);
    }
    // Set on each change, so white removes the grey left by the disabled state.
    shown->setColor(tint);
}

void Button::onPressStateChangedToNormal() {
    show(_normal, 1.f, Color3B::white());
}

void Button::onPressStateChangedToPressed() {
    if (_pressed) {
        // A pressed picture grows only with the pressed action enabled; the normal picture
        // standing in for it is always zoomed, at once if the action is off.
        show(_pressed, _pressedActionEnabled ? 1.f + _zoomScale : 1.f, Color3B::white());
    } else {
        show(_normal, 1.f + _zoomScale, Color3B::white());
    }
}

void Button::onPressStateChangedToDisabled() {
    if (_disabled) {
        show(_disabled, 1.f, Color3B::white());
    } else {
        show(_normal, 1.f, kGreyed);
    }
}

}  // namespace engine
