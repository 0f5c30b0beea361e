/*
 * Creates frames that tie a texture to a rectangle, rotation and trimming data; the shorter
 * factories fill in untrimmed, unrotated values and end in the full one, and a frame keeps its
 * texture alive for as long as it exists.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    // The destructor releases this reference, so the two must stay paired.
    assignRetained(frame->_texture, texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    return finishCreate(frame);
}

SpriteFrame::~SpriteFrame() {
    releaseAndNull(_texture);
}

}  // namespace engine
