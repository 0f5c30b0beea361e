#pragma once

#include <string>

#include "Layer/ParentLayer.h"
#include "ui/TableView.h"
#include "ui/Widget.h"

class IconLayerDelegate;

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

// The popup in which the player picks one item of a clothing category: the category's
// item icons four to a row in a vertically scrolling table, over a veil that keeps
// every touch from the scene beneath. Tapping an icon reports its index to the
// delegate and closes the popup; the close button closes it without a choice. The
// category is read from the play state (UserManager::getClothes) while the popup is
// built, so the opener sets it first.
class IconLayer : public ParentLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 100;
    static constexpr int kColumns = 4;
    static constexpr float kRowHeight = 130.f;

    // Auto-released; null when the base layer cannot be set up. With no category in the
    // play state the table is empty and only the close button leaves.
    static IconLayer* create();

    // Not retained; null until set.
    void setDelegate(IconLayerDelegate* delegate) { _delegate = delegate; }
    IconLayerDelegate* getDelegate() const { return _delegate; }

    // ceil(icon count / 4).
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // (popup width, 130) for every row.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    // Row `index` with its (up to four) icons; a recycled row is emptied first.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}

    // The close button's handler: acts on a complete tap of tag kCloseTag.
    void onBtn(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Every icon's click handler: the icon's item index goes to the delegate.
    void onSel(engine::Ref* sender);

    // The picture of item `index` of the category `name` in the chooser.
    static std::string iconPath(const std::string& name, long index);

    engine::TableView* getTable() const { return _table; }
    int getIconCount() const { return _iconCount; }

    void onEnter() override;

protected:
    IconLayer() = default;
    bool initIconLayer();

private:
    void close();

    engine::TableView* _table = nullptr;  // child of the background
    int _iconCount = 0;
    std::string _categoryName;
    float _popupWidth = 0.f;
    float _popupHeight = 0.f;
    IconLayerDelegate* _delegate = nullptr;
    bool _touchBlockInstalled = false;
};
