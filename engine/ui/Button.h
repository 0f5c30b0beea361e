#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A push button: a normal picture, and optionally a pressed and a disabled one. Its
// content size is the normal picture's size (zero without one, so it is never hit);
// the pictures are centred in it. Pressed, it shows the pressed picture, or the normal
// one zoomed by the zoom scale when there is none; with the pressed action enabled the
// zoom is animated, on the pressed picture too. Disabled (or not bright), it shows the disabled picture, or
// the normal one greyed. Touch is enabled from the start. A picture that cannot be loaded is logged by the
// texture cache and leaves that state without a picture.
class Button : public Widget {
public:
    // An empty name means no picture for that state. Auto-released; never null.
    static Button* create(const std::string& normalImage = "", const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // Extra scale while pressed: 0.1 (the default) zooms to 110 %.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The pictures; null when not loaded. Owned by the button.
    Sprite* getRendererNormal() const { return _normal; }
    Sprite* getRendererClicked() const { return _pressed; }
    Sprite* getRendererDisabled() const { return _disabled; }

protected:
    Button() = default;
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void load(Sprite*& slot, const std::string& file, TextureResType type);
    void show(Sprite* shown, float scale, const Color3B& tint);
    void centre(Node* node) const;

    Sprite* _normal = nullptr;
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
};

}  // namespace engine
