#pragma once

// Receives the item chosen in the icon chooser. Both operations do nothing by default.
class IconLayerDelegate {
public:
    virtual ~IconLayerDelegate() = default;
    // `index` is the chosen item of the category held in the play state.
    virtual void iconLayerBack(long index) {}
    virtual void refreshUI() {}
};
