#pragma once

#include <string>

#include "engine/nodes/Layer.h"

// A short message shown over the running scene: a dark rounded strip with the text in
// the lower part of the screen that fades in, stays a moment, fades out and removes
// itself. It takes no touches. The platform's alerts appear this way on hosts without
// their own dialogs.
class ToastLayer : public engine::Layer {
public:
    static constexpr int kToastZOrder = 3000;
    static constexpr float kShownSeconds = 2.5f;

    // Auto-released; null when the layer cannot be set up.
    static ToastLayer* create(const std::string& text);
    // Shows `text` over the scene on screen (the incoming one during a fade); the
    // toast shown before is replaced. Returns the toast, or null with a log line when
    // no scene runs.
    static ToastLayer* show(const std::string& text);
    // Makes show() the platform bridge's alert presenter.
    static void installAsAlertPresenter();

    const std::string& getText() const { return _text; }

protected:
    ToastLayer() = default;
    bool initWithText(const std::string& text);

private:
    std::string _text;
};
