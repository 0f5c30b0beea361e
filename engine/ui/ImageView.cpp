/*
 * Holds at most one sprite and takes its content size from it; each load removes the old sprite
 * before trying the new one.
 */
#include "engine/ui/ImageView.h"

#include "engine/nodes/Sprite.h"

namespace engine {

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    auto* view = new ImageView();
    const bool initialised = view->init();
    if (initialised) view->loadTexture(file, type);
    return finishCreate(view, initialised);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (_image) {
        removeRendererChild(_image);
        // Cleared so that an empty name reaches the no-picture branch below instead of reusing the
        // removed sprite.
        _image = nullptr;
    }
    if (!file.empty()) {
        _image =
            type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file);
    }
    if (!_image) {
        setContentSize(Size());
        return;
    }
    _image->setAnchorPoint(Vec2(0.5f, 0.5f));
    addRendererChild(_image);
    const Size size = _image->getContentSize();
    setContentSize(size);
    // With the anchor in the sprite's middle, half the size centres it: a 40 x 20 picture sits at
    // (20, 10).
    _image->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
}

}  // namespace engine
