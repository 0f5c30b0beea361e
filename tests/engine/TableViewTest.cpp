/*
 * Drives a vertical and a horizontal table through creation, drags, jumps, reloads and taps, and
 * checks after each step which rows are shown and where. The Rows object answers as data source
 * and as delegate, and stamps each cell with the index it was filled for, so a cell reused without
 * a refill betrays itself. The consistency check works out the expected rows from the row heights
 * and the scroll offset, independently of the table. The row count must be set before the table is
 * made, or be followed by a reload or a change of direction.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UiTestKit.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/ui/TableView.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

namespace {

// Cells of 400 x 100 (every fifth one 150 high) that remember which index they were
// last filled for in their tag; a refilled cell first loses what it showed.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, ssize_t index) override {
        return Size(400, index % 5 == 4 ? 150.f : 100.f);
    }
    // A cell from the table's reuse queue arrives with its old tag and child, so both are replaced
    // here. Only cells created in the else branch enter `made`, which makes its size the number of
    // cells ever built, not the number of fills.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            cell->removeAllChildren();
        } else {
            cell = TableViewCell::create();
            made.insert(cell);
        }
        cell->setTag(static_cast<int>(index));
        auto* marker = engine::Node::create();
        marker->setTag(static_cast<int>(index));
        cell->addChild(marker);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    ssize_t count = 200;
    std::set<TableViewCell*> made;
    std::vector<ssize_t> touched;
};

class TableViewTest : public UiTest {
protected:
    // Places the 400 x 500 view at x 120 to 520 and y 200 to 700, the ranges behind the touch
    // points and pixels used in the tests.
    TableView* makeTable() {
        TableView* table = TableView::create(&rows, Size(400, 500));
        table->setDelegate(&rows);
        table->setPosition(Vec2(120, 200));
        scene->addChild(table);
        return table;
    }

    // Every shown cell shows its own index, the shown cells are exactly the ones
    // meeting the view, in order, and each sits where its index puts it.
    void expectConsistent(TableView* table, const char* when) {
        // At the top the offset is the view height minus the container height, which makes this
        // zero. With 200 rows the container is 160 x 100 + 40 x 150 = 22000 high, the offset there
        // is -21500, and 22000 - 21500 - 500 = 0.
        const float scrolledFromTop =
            table->getInnerContainerSize().height + table->getContentOffset().y - 500.f;
        float top = 0.f;
        std::vector<ssize_t> expected;
        for (ssize_t i = 0; i < rows.count; ++i) {
            const float h = rows.tableCellSizeForIndex(table, i).height;
            // Both comparisons are strict, so a row that merely touches the view's edge is not
            // expected. At the top, rows 0 to 4 qualify; row 5 starts at 550 and does not.
            if (top + h > scrolledFromTop && top < scrolledFromTop + 500.f) expected.push_back(i);
            top += h;
        }
        std::vector<ssize_t> shown;
        for (TableViewCell* cell : table->getShownCells()) {
            shown.push_back(cell->getIdx());
            EXPECT_EQ(cell->getTag(), cell->getIdx()) << when;
            // Stops before the child is read. It leaves only this helper; the calling test goes
            // on.
            ASSERT_EQ(cell->getChildrenCount(), 1u) << when;
            EXPECT_EQ(cell->getChildren().at(0)->getTag(), cell->getIdx()) << when;
            EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell) << when;
        }
        EXPECT_EQ(shown, expected) << when;
        // Cell i's top edge is the sum of the heights before it, from the container's top.
        for (TableViewCell* cell : table->getShownCells()) {
            float before = 0.f;
            for (ssize_t i = 0; i < cell->getIdx(); ++i)
                before += rows.tableCellSizeForIndex(table, i).height;
            // The position is the cell's lower edge, so the height is added to reach its top.
            const float cellTop = cell->getPositionY() + cell->getContentSize().height;
            EXPECT_FLOAT_EQ(table->getInnerContainerSize().height - cellTop, before) << when;
        }
    }

    Rows rows;
};

TEST_F(TableViewTest, ReusedCellsKeepShowingTheirOwnIndex) {
    TableView* table = makeTable();
    expectConsistent(table, "after creation");
    ASSERT_FALSE(table->getShownCells().empty());
    EXPECT_EQ(table->getShownCells().at(0)->getIdx(), 0);

    for (int step = 0; step < 12; ++step) {
        drag(Vec2(320, 300), Vec2(320, 680), 12, 6);
        expectConsistent(table, "after dragging up");
    }
    table->jumpToPercentVertical(60.f);
    expectConsistent(table, "after a jump");
    drag(Vec2(320, 650), Vec2(320, 250), 12, 6);
    expectConsistent(table, "after dragging down");

    // Only a screenful (and one more) of cells was ever made.
    EXPECT_LE(rows.made.size(), 8u);

    // The 37 rows are only 4050 points high, so the position reached in the longer list lies past
    // their end and the reload has to bring the view back onto existing rows.
    rows.count = 37;
    table->reloadData();
    expectConsistent(table, "after reloading fewer rows");
    rows.count = 200;
    table->reloadData();
    expectConsistent(table, "after reloading more rows");
    table->updateCellAtIndex(table->getShownCells().at(1)->getIdx());
    expectConsistent(table, "after updating a cell");
    // `made` is not cleared in between, so this bound also covers both reloads and the update.
    EXPECT_LE(rows.made.size(), 8u);
}

TEST_F(TableViewTest, TapReportsTheCellAndDragDoesNot) {
    makeTable();
    // The view spans y 200 to 700; cell 0 is the top 100 points, cell 1 the next.
    tap(Vec2(320, 680));
    tap(Vec2(320, 560));
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 1}));
    // The drag starts on cell 1, where a tap has just been reported, and stays inside the view, so
    // movement is what keeps it from counting.
    drag(Vec2(320, 560), Vec2(320, 640), 8, 4);
    EXPECT_EQ(rows.touched.size(), 2u);
    tap(Vec2(320, 720));  // above the view
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, EmptyAndHorizontalTables) {
    rows.count = 0;
    TableView* table = makeTable();
    EXPECT_TRUE(table->getShownCells().empty());
    drag(Vec2(320, 300), Vec2(320, 600), 10, 5);
    EXPECT_TRUE(table->getShownCells().empty());

    rows.count = 50;
    // No reload follows: the change of direction alone must pick up the new count and lay the
    // cells out.
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    // 400 points wide cells in a 400-point view: cell 0 and nothing else at the start.
    ASSERT_EQ(table->getShownCells().size(), 1u);
    EXPECT_EQ(table->getShownCells().at(0)->getIdx(), 0);
    EXPECT_FLOAT_EQ(table->getShownCells().at(0)->getPositionX(), 0.f);
    // The view now covers x 1000 to 1400 of the content. Cell 2 spans 800 to 1200 and cell 3 spans
    // 1200 to 1600, so each is half visible.
    table->setContentOffset(Vec2(-1000, 0));
    std::vector<ssize_t> shown;
    for (TableViewCell* cell : table->getShownCells()) shown.push_back(cell->getIdx());
    EXPECT_EQ(shown, (std::vector<ssize_t>{2, 3}));
}

TEST_F(TableViewTest, DrawsOnlyTheCellsInView) {
    rows.count = 20;
    TableView* table = makeTable();
    const std::string bar = picture(engine::Color4B(90, 160, 230, 255), 380, 80);
    // Adds a bar to the cell the base class prepared. The base empties reused cells first, so bars
    // do not pile up.
    struct Painter : Rows {
        std::string bar;
        TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) override {
            TableViewCell* cell = Rows::tableCellAtIndex(table, index);
            engine::Sprite* sprite = engine::Sprite::create(bar);
            sprite->setPosition(Vec2(200, 50));
            cell->addChild(sprite);
            return cell;
        }
    } painter;
    painter.bar = bar;
    painter.count = 20;
    table->setDataSource(&painter);
    table->reloadData();
    engine::Image* image = shot("tableview_top");
    ASSERT_NE(image, nullptr);
    // Cell 0's bar: world y 610..690 at x 130..510.
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 650), engine::Color4B(90, 160, 230, 255), 3));
    // This point lies in the 10-point margin between the bar's lower edge at 610 and the cell's at
    // 600; the next one lies above the view's top at 700.
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 605), engine::Color4B(0, 0, 0, 255), 3));
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, 320, 720), engine::Color4B(0, 0, 0, 255), 3));
}

}  // namespace
