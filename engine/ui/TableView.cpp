/*
 * Keeps cells alive only for the part of a long list that is in view. Cell sizes from the data
 * source become running sums in _offsets, and these give the container size, each cell's place and
 * the range of visible indices. When the container moves, refill() recycles the cells that left
 * that range and asks the data source for the missing ones. Recycled cells wait in _cellsFreed
 * until dequeueCell() hands them out again. A press remembers the cell under the finger, a drag
 * forgets it, and a release without a drag reports it as touched.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Touch.h"

namespace engine {

// The data source is stored before the size is set, because setContentSize() reloads and so
// performs the first load.
TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    const bool initialised = table->init();
    if (initialised) {
        table->_dataSource = dataSource;
        table->setContentSize(viewSize);
    }
    return finishCreate(table, initialised);
}

TableView::~TableView() {
    releaseAndNull(_touchedCell);
}

bool TableView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

// Returns early on an unchanged direction, which spares a full reload. Any direction except
// HORIZONTAL is laid out as vertical.
void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    reloadData();
}

void TableView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    reloadData();
}

// Sizes 50, 50 and 50 give offsets 0, 50, 100, 150: one entry more than there are cells, the last
// being the total length. A negative count is treated as zero, leaving the single entry 0.
void TableView::computeOffsets() {
    const ssize_t count = _dataSource ? std::max<ssize_t>(_dataSource->numberOfCellsInTableView(this), 0) : 0;
    _offsets.assign(1, 0.f);
    for (ssize_t i = 0; i < count; ++i) {
        const Size s = _dataSource->tableCellSizeForIndex(this, i);
        _offsets.push_back(_offsets.back() + (vertical() ? s.height : s.width));
    }
    const Size view = getContentSize();
    setInnerContainerSize(vertical() ? Size(view.width, _offsets.back())
                                     : Size(_offsets.back(), view.height));
}

// The container's y axis points up, so a vertical cell's bottom edge is the height minus the
// cell's end offset. With height 150 and offsets 0, 50, 100, 150, cell 0 sits at y = 100.
Vec2 TableView::cellOrigin(ssize_t index) const {
    const size_t i = static_cast<size_t>(index);
    if (!vertical()) return Vec2(_offsets[i], 0.f);
    return Vec2(0.f, getInnerContainerSize().height - _offsets[i + 1]);
}

// For a container 1000 high in a view of 400, offset y = -600 shows the top and gives 0, while y =
// -500 gives 100. scrollFromStart() is the exact inverse, so change both together.
float TableView::scrolledFromStart() const {
    const Vec2 offset = getInnerContainerPosition();
    if (!vertical()) return -offset.x;
    return getInnerContainerSize().height + offset.y - getContentSize().height;
}

void TableView::scrollFromStart(float distance) {
    Vec2 offset = getInnerContainerPosition();
    if (!vertical()) {
        offset.x = -distance;
    } else {
        offset.y = distance - getInnerContainerSize().height + getContentSize().height;
    }
    setInnerContainerPosition(offset);
}

void TableView::visibleRange(ssize_t& first, ssize_t& last) const {
    const ssize_t count = static_cast<ssize_t>(_offsets.size()) - 1;
    first = 0;
    last = -1;
    if (count <= 0) return;
    const float start = scrolledFromStart();
    const float end = start + (vertical() ? getContentSize().height : getContentSize().width);
    // Cell i covers [offsets[i], offsets[i + 1]).
    first = std::upper_bound(_offsets.begin(), _offsets.end(), start) - _offsets.begin() - 1;
    // With offsets 0, 50, 100, 150 and a view from 50 to 150, first is 1 and last is 2. A cell
    // that starts exactly at the view's end is left out.
    last = std::lower_bound(_offsets.begin(), _offsets.end(), end) - _offsets.begin() - 1;
    first = std::clamp<ssize_t>(first, 0, count - 1);
    // The lower limit of -1 lets last fall below first when the view ends at or before the first
    // cell.
    last = std::clamp<ssize_t>(last, -1, count - 1);
}

void TableView::reloadData() {
    if (!getInnerContainer()) return;
    // Measured before the offsets and the container size change, since the distance depends on the
    // old height.
    const float scrolled = scrolledFromStart();
    while (!_cellsUsed.empty()) recycle(_cellsUsed.back());
    computeOffsets();
    const float viewLength = vertical() ? getContentSize().height : getContentSize().width;
    const float range = std::max(_offsets.back() - viewLength, 0.f);
    scrollFromStart(std::clamp(scrolled, 0.f, range));
    refill();
}

// The delegate is told first, while the cell still has its index and parent. Releasing
// _touchedCell here means that a cell recycled during a press is no longer reported as tapped.
void TableView::recycle(TableViewCell* cell) {
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    if (cell == _touchedCell) releaseAndNull(_touchedCell);
    // Queued before it is erased from the used list, so the cell is at no moment in neither list.
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    cell->reset();
    if (cell->getParent()) cell->removeFromParent();
}

TableViewCell* TableView::dequeueCell() {
    TableViewCell* cell = _cellsFreed.front();
    if (!cell) return nullptr;
    // Retained before the erase so that the cell outlives its removal from the queue.
    cell->retain();
    _cellsFreed.erase(0);
    return finishCreate(cell);
}

TableViewCell* TableView::cellAtIndex(ssize_t index) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == index) return cell;
    }
    return nullptr;
}

void TableView::showCell(ssize_t index) {
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, index) : nullptr;
    // The slot stays empty, and the next refill() asks for this index again.
    if (!cell) return;
    const Size size = _dataSource->tableCellSizeForIndex(this, index);
    cell->setIdx(index);
    cell->setContentSize(size);
    const Vec2 anchor = cell->getAnchorPoint();
    // Shifts by the anchor so that the bottom-left corner lands on the origin: anchor (0.5, 0.5),
    // size 100 x 50 and origin (0, 100) give position (50, 125).
    cell->setPosition(cellOrigin(index) + Vec2(anchor.x * size.width, anchor.y * size.height));
    if (cell->getParent() != getInnerContainer()) {
        if (cell->getParent()) cell->removeFromParent();
        getInnerContainer()->addChild(cell);
    }
    size_t at = 0;
    while (at < _cellsUsed.size() && _cellsUsed.at(at)->getIdx() < index) ++at;
    _cellsUsed.insert(at, cell);
}

void TableView::updateCellAtIndex(ssize_t index) {
    ssize_t first = 0, last = -1;
    visibleRange(first, last);
    if (index < first || index > last) return;
    if (TableViewCell* old = cellAtIndex(index)) recycle(old);
    showCell(index);
}

// The flag stops a nested call when a delegate or data source callback moves the container during
// the pass.
void TableView::refill() {
    if (_refilling || _offsets.empty()) return;
    _refilling = true;
    ssize_t first = 0, last = -1;
    visibleRange(first, last);
    // Collected first because recycle() erases from _cellsUsed, which must not happen while
    // iterating over it. Recycling before showing also lets the data source reuse these cells in
    // the same pass.
    std::vector<TableViewCell*> leaving;
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() < first || cell->getIdx() > last) leaving.push_back(cell);
    }
    for (TableViewCell* cell : leaving) recycle(cell);
    for (ssize_t i = first; i <= last; ++i) {
        if (!cellAtIndex(i)) showCell(i);
    }
    _refilling = false;
}

// Refills first, so that scroll listeners already find the cells for the new position.
void TableView::onContainerMoved() {
    refill();
    ScrollView::onContainerMoved();
}

TableViewCell* TableView::cellAtLocation(const Vec2& worldPoint) const {
    const Vec2 local = getInnerContainer()->convertToNodeSpace(worldPoint);
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getBoundingBox().containsPoint(local)) return cell;
    }
    return nullptr;
}

void TableView::handlePressLogic(Touch* touch) {
    ScrollView::handlePressLogic(touch);
    if (_touchedCell && _tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
    assignRetained(_touchedCell, cellAtLocation(touch->getLocation()));
    if (_touchedCell && _tableDelegate) _tableDelegate->tableCellHighlight(this, _touchedCell);
}

void TableView::handleMoveLogic(Touch* touch) {
    ScrollView::handleMoveLogic(touch);
    // Checked after the base has handled the move, so the cell is dropped on the same move that
    // starts the drag.
    if (isDragging() && _touchedCell) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
        releaseAndNull(_touchedCell);
    }
}

void TableView::onReleased(const Vec2& velocity, bool dragged) {
    // Takes over the member's reference and clears it, so a reload from inside tableCellTouched()
    // cannot release the cell a second time. The release below balances it.
    TableViewCell* cell = _touchedCell;
    _touchedCell = nullptr;
    if (cell && !dragged && _tableDelegate) {
        _tableDelegate->tableCellUnhighlight(this, cell);
        _tableDelegate->tableCellTouched(this, cell);
    }
    if (cell) cell->release();
    ScrollView::onReleased(velocity, dragged);
}

}  // namespace engine
