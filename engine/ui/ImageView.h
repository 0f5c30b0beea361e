#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A widget showing one picture, centred; its content size is the picture's. Touch
// starts disabled. A picture that cannot be loaded is logged by the texture cache and
// leaves the view empty (zero size).
class ImageView : public Widget {
public:
    // An empty name gives an empty view. Auto-released; never null.
    static ImageView* create(const std::string& file = "", TextureResType type = TextureResType::LOCAL);

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Null when no picture is loaded. Owned by the view.
    Sprite* getRenderer() const { return _image; }

protected:
    ImageView() = default;
    bool init() override;

private:
    Sprite* _image = nullptr;
};

}  // namespace engine
