#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableView;

// What a table shows. The table asks for the count and the sizes when it reloads and
// for a cell whenever one comes into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of cell `index`; by default cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t index) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size(); }
    // A cell showing `index`: a recycled one from table->dequeueCell() refilled, or a new
    // one. Returning null leaves the slot empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// What a table reports besides scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (a touch that did not drag) was lifted on `cell`.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    // `cell` leaves the view and goes to the reuse queue.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

// A scroll view over many cells of which only those in view exist: cells that scroll
// out are taken off and queued for reuse, and the data source fills the ones that
// scroll in. Vertical tables run top-down by default (cell 0 at the top); horizontal
// ones run left to right. Each cell is given its index, its size as content size and
// its place in the container.
class TableView : public ScrollView {
public:
    // Neither `dataSource` nor the delegate is owned. Loads the data at once. Auto-released;
    // never null.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return _tableDelegate; }

    // Asks the data source again for everything: every shown cell is queued for reuse and
    // the cells in view are made anew. The scroll position is kept (measured from the
    // first cell) within the new range.
    void reloadData();
    // Makes cell `index` again when it is in view.
    void updateCellAtIndex(ssize_t index);
    // The shown cell for `index`; null when it is not in view. Owned by the table.
    TableViewCell* cellAtIndex(ssize_t index) const;
    // A cell from the reuse queue, or null when it is empty. Auto-released: the data
    // source returns it and the table takes it back.
    TableViewCell* dequeueCell();

    // The cells in view, by index.
    const Vector<TableViewCell*>& getShownCells() const { return _cellsUsed; }

    // Changing the direction or the view size reloads the data.
    void setDirection(Direction direction) override;
    void setContentSize(const Size& size) override;

protected:
    TableView() = default;
    ~TableView() override;
    bool init() override;
    void onContainerMoved() override;
    void onReleased(const Vec2& velocity, bool dragged) override;
    void handlePressLogic(Touch* touch) override;
    void handleMoveLogic(Touch* touch) override;

private:
    bool vertical() const { return getDirection() != Direction::HORIZONTAL; }
    // Size of the container along the table; offsets_[i] is where cell i starts,
    // measured from the first cell's end.
    void computeOffsets();
    Vec2 cellOrigin(ssize_t index) const;
    // First and last index in view (last < first when none).
    void visibleRange(ssize_t& first, ssize_t& last) const;
    // Distance scrolled from the first cell's end.
    float scrolledFromStart() const;
    void scrollFromStart(float distance);
    void recycle(TableViewCell* cell);
    void showCell(ssize_t index);
    void refill();
    TableViewCell* cellAtLocation(const Vec2& worldPoint) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    std::vector<float> _offsets;        // count + 1 entries
    Vector<TableViewCell*> _cellsUsed;  // sorted by index
    Vector<TableViewCell*> _cellsFreed;
    TableViewCell* _touchedCell = nullptr;  // retained while highlighted
    bool _refilling = false;
};

}  // namespace engine
