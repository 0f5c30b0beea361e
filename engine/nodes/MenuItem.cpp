/*
 * Runs a menu item's callback and switches between its pictures. The picture nodes are children of
 * the item and the slots are plain pointers to them, so the child list is what keeps them alive.
 * In MenuItemSprite a change of state or picture ends in updateShownImage(), which leaves at most
 * one of them visible.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/nodes/Sprite.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item (a dialog closing itself).
    retain();
    // Calls a copy, so the handler may replace this item's callback while it is running.
    Callback callback = _callback;
    callback(this);
    release();
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!init()) return false;
    setCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) slot->removeFromParent();
    slot = image;
    if (image) {
        // Anchor and position at the origin make the picture's lower left corner meet the item's,
        // so the normal picture fills the content box exactly.
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    setContentSize(_normal ? _normal->getContentSize() : Size());
    updateShownImage();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateShownImage();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image);
    updateShownImage();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateShownImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

void MenuItemSprite::updateShownImage() {
    // An item disabled while selected and lacking a disabled picture shows the normal one, since
    // the selected picture also needs the item enabled.
    Node* shown = _normal;
    if (!isEnabled() && _disabled) shown = _disabled;
    if (isEnabled() && isSelected() && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    return create(normalFile, selectedFile, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    auto* item = new MenuItemImage();
    return finishCreate(item, item->initWithNodes(spriteFor(normalFile), spriteFor(selectedFile),
                                                  spriteFor(disabledFile), callback));
}

Sprite* MenuItemImage::spriteFor(const std::string& file) {
    // Null leaves the slot empty, and updateShownImage() then falls back to the normal picture.
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace engine
