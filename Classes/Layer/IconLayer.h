#pragma once

#include <string>

#include "Layer/ParentLayer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

class IconLayerDelegate;

namespace engine {
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The strip under the dress-up doll in which the player picks items of a clothing
// category: the category's item icons side by side in a sideways scrolling table. The doll
// stays in view and unveiled above it; tapping an icon reports its index to the delegate
// and rings it, and the strip stays open so she can try one item after another. The close
// button closes it. Touches on the strip stay in it; touches elsewhere reach the scene. The
// category is read from the play state (UserManager::getClothes) while the strip is built,
// so the opener sets it first.
class IconLayer : public ParentLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kChooserTag = 2001;
    static constexpr float kCellWidth = 136.f;

    // Auto-released; null when the base layer cannot be set up. With no category in the
    // play state the table is empty and only the close button leaves.
    static IconLayer* create();

    // Not retained; null until set.
    void setDelegate(IconLayerDelegate* delegate) { _delegate = delegate; }
    IconLayerDelegate* getDelegate() const { return _delegate; }

    // One cell per item.
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // (kCellWidth, strip height) for every cell.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    // Cell `index` with its icon (and the ring when it is the item chosen); a recycled cell
    // is emptied first.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}

    // The close button's handler: acts on a complete tap of tag kCloseTag.
    void onBtn(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Every icon's click handler: the icon's item index goes to the delegate and is ringed.
    void onSel(engine::Ref* sender);
    // The item ringed as chosen (-1: none yet); the opener sets the item she wears.
    void setChosen(long index);
    long getChosen() const { return _chosen; }
    // Removes the strip (a second call in the same frame does nothing).
    void close();

    // The picture of item `index` of the category `name` in the chooser.
    static std::string iconPath(const std::string& name, long index);

    engine::TableView* getTable() const { return _table; }
    int getIconCount() const { return _iconCount; }

    void onEnter() override;

protected:
    IconLayer() = default;
    bool initIconLayer();

private:
    // The strip's picture, as wide as the screen leaves it (never narrower than drawn).
    static engine::Sprite* stripBackground();
    void addRing(engine::Node* back);

    engine::TableView* _table = nullptr;  // child of the background
    engine::Sprite* _background = nullptr;
    int _iconCount = 0;
    std::string _categoryName;
    float _popupWidth = 0.f;
    float _popupHeight = 0.f;
    IconLayerDelegate* _delegate = nullptr;
    long _chosen = -1;
    bool _touchBlockInstalled = false;
};
