#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Texture2D;

// A picture within a texture: the rectangle it occupies (in points, origin at the
// texture's top-left, y down), whether it is stored turned 90 degrees clockwise, and,
// for a picture whose transparent margins were trimmed away, its original size and
// the offset of the trimmed rectangle's centre from the original's centre (points,
// y up). An untrimmed frame has offset (0, 0) and original size = rect size.
class SpriteFrame : public Ref {
public:
    // The whole picture `file` (through the texture cache). Null (logged by the cache)
    // when the picture cannot be loaded. Auto-released.
    static SpriteFrame* create(const std::string& file);
    // Null for a null texture. Retains the texture. Auto-released.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
