#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Db/Clothes.h"
#include "Layer/IconLayer.h"
#include "Layer/IconLayerDelegate.h"
#include "SceneFixture.h"
#include "Utils/ButtonSprite.h"
#include "Utils/UserManager.h"
#include "base/EventKeyboard.h"
#include "nodes/Layer.h"
#include "renderer/TextureCache.h"
#include "ui/Button.h"

namespace {

using nlohmann::json;

struct RecordingDelegate : IconLayerDelegate {
    std::vector<long> chosen;
    void iconLayerBack(long index) override { chosen.push_back(index); }
};

class IconLayerTest : public SceneTest {
protected:
    void TearDown() override {
        UserManager::getInstance()->setClothes(nullptr);
        SceneTest::TearDown();
    }

    // The play state's category, as the dress scene sets it before opening the chooser.
    static void category(const std::string& name, int iconCount) {
        Clothes* clothes = Clothes::create();
        clothes->setName(name);
        clothes->setIconCount(iconCount);
        UserManager::getInstance()->setClothes(clothes);
    }

    // The chooser on a plain scene layer, the way the dress scene opens it.
    IconLayer* open(RecordingDelegate* delegate) {
        _host = show(engine::Layer::create());
        IconLayer* chooser = IconLayer::create();
        if (delegate) chooser->setDelegate(delegate);
        _host->addChild(chooser, 5000, 2000);
        frames(1);
        return chooser;
    }

    // The icons of a shown row, in column order.
    static std::vector<ButtonSprite*> icons(engine::TableViewCell* row) {
        std::vector<ButtonSprite*> out;
        for (engine::Node* cell : row->getChildren())
            for (engine::Node* child : cell->getChildren())
                if (auto* icon = dynamic_cast<ButtonSprite*>(child)) out.push_back(icon);
        return out;
    }

    static long itemOf(engine::Node* icon) {
        return static_cast<long>(reinterpret_cast<intptr_t>(icon->getUserData()));
    }

    static engine::Vec2 centre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }

    engine::Layer* _host = nullptr;
};

TEST_F(IconLayerTest, RowsHoldFourIconsEach) {
    const struct {
        int icons;
        ssize_t rows;
        size_t lastRowIcons;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {4, 1, 4}, {5, 2, 1}, {8, 2, 4}, {9, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons);
        category("top", c.icons);
        IconLayer* chooser = open(nullptr);
        engine::TableView* table = chooser->getTable();
        EXPECT_EQ(chooser->numberOfCellsInTableView(table), c.rows);
        EXPECT_EQ(table->getShownCells().size(), static_cast<size_t>(c.rows));
        if (c.rows == 0) continue;
        engine::TableViewCell* last = table->cellAtIndex(c.rows - 1);
        ASSERT_NE(last, nullptr);
        const std::vector<ButtonSprite*> row = icons(last);
        ASSERT_EQ(row.size(), c.lastRowIcons);
        EXPECT_EQ(itemOf(row[0]), (c.rows - 1) * 4) << "the last row starts in the first column";
    }
}

TEST_F(IconLayerTest, CellsStandInFourColumnsOfTheirRow) {
    category("top", 8);
    IconLayer* chooser = open(nullptr);
    EXPECT_EQ(chooser->cellSizeForTable(chooser->getTable()), engine::Size(560.f, 130.f));
    EXPECT_EQ(chooser->getTable()->getViewSize(), engine::Size(540.f, 590.f));
    engine::TableViewCell* row = chooser->getTable()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // step = 560 / 4 - 5 = 135: columns at 67, 202, 337 and 472.
    const float xs[] = {67.f, 202.f, 337.f, 472.f};
    ASSERT_EQ(row->getChildrenCount(), 4u);
    for (int k = 0; k < 4; ++k) {
        engine::Node* cell = row->getChildren().at(k);
        EXPECT_EQ(cell->getPosition(), engine::Vec2(xs[k], 65.f)) << k;
        auto* icon = dynamic_cast<ButtonSprite*>(cell->getChildren().at(0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTag(), 101 + k);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(62.f, 60.f)) << "centred on its 124 x 120 cell";
        EXPECT_EQ(icon->getTexture(), engine::TextureCache::getInstance()->addImage(
                                          "dress/top/icon/" + std::to_string(k) + ".png"));
    }
}

TEST_F(IconLayerTest, IconPathsHaveNoLengthLimit) {
    EXPECT_EQ(IconLayer::iconPath("top", 7), "dress/top/icon/7.png");
    const std::string longName(150, 'x');
    EXPECT_EQ(IconLayer::iconPath(longName, 12), "dress/" + longName + "/icon/12.png");
}

TEST_F(IconLayerTest, TappingAnIconReportsItsIndexAndCloses) {
    category("shoes", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    chooser->retain();
    const std::vector<ButtonSprite*> second = icons(chooser->getTable()->cellAtIndex(1));
    ASSERT_EQ(second.size(), 4u);
    tap(centre(second[2]));
    EXPECT_EQ(delegate.chosen, std::vector<long>{6});
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_EQ(_host->getChildByTag(2000), nullptr);
    EXPECT_EQ(traced("platform").back(), json({{"call", "adRemove"}, {"kind", 2720}}));
    chooser->release();
}

TEST_F(IconLayerTest, WithoutADelegateAnIconOnlyCloses) {
    category("shoes", 8);
    IconLayer* chooser = open(nullptr);
    tap(centre(icons(chooser->getTable()->cellAtIndex(0))[1]));
    EXPECT_EQ(_host->getChildByTag(2000), nullptr);
}

TEST_F(IconLayerTest, CloseLeavesWithoutAChoice) {
    category("bag", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    engine::Node* close = chooser->getChildByTag(IconLayer::kCloseTag);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), engine::Vec2(606.f, 764.f));
    tap(centre(close));
    EXPECT_TRUE(delegate.chosen.empty());
    EXPECT_EQ(_host->getChildByTag(2000), nullptr);
}

TEST_F(IconLayerTest, ASwipeOverTheIconsChoosesNothing) {
    category("top", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    const engine::Vec2 start = centre(icons(chooser->getTable()->cellAtIndex(0))[0]);
    down(start.x, start.y);
    for (int i = 1; i <= 6; ++i) move(start.x, start.y + 4.f * i);
    up(start.x, start.y + 24.f);
    EXPECT_TRUE(delegate.chosen.empty());
    EXPECT_NE(_host->getChildByTag(2000), nullptr);
}

TEST_F(IconLayerTest, ScrolledBackRowsAreBuiltAfresh) {
    category("crown", 40);  // ten rows, more than the view holds
    IconLayer* chooser = open(nullptr);
    engine::TableView* table = chooser->getTable();
    ASSERT_EQ(chooser->numberOfCellsInTableView(table), 10);
    ASSERT_EQ(table->cellAtIndex(9), nullptr) << "the last row is out of view";
    table->setContentOffset(table->maxContainerOffset());
    frames(1);
    ASSERT_NE(table->cellAtIndex(9), nullptr);
    ASSERT_EQ(table->cellAtIndex(0), nullptr);
    table->setContentOffset(table->minContainerOffset());
    frames(1);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    for (engine::TableViewCell* row : table->getShownCells()) {
        SCOPED_TRACE(row->getIdx());
        const std::vector<ButtonSprite*> shown = icons(row);
        ASSERT_EQ(row->getChildrenCount(), 4u) << "no icons left over from the row's last use";
        for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(itemOf(shown[k]), row->getIdx() * 4 + k);
    }
}

TEST_F(IconLayerTest, TouchesOutsideItsButtonsStayInThePopup) {
    category("top", 8);
    bool reached = false;
    IconLayer* chooser = open(nullptr);
    engine::Button* beneath = engine::Button::create("dressui/dressup_btn_top.png");
    beneath->setPosition(engine::Vec2(40.f, 60.f));
    beneath->addTouchEventListener([&](engine::Ref*, engine::Widget::TouchEventType) { reached = true; });
    _host->addChild(beneath, 1);
    tap(40.f, 60.f);
    tap(320.f, 200.f);  // inside the popup, below the icons
    EXPECT_FALSE(reached);
    EXPECT_EQ(chooser->getParent(), _host);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(chooser->getParent(), _host) << "the back key does nothing to the popup";
}

TEST_F(IconLayerTest, NoCategoryGivesAnEmptyTable) {
    UserManager::getInstance()->setClothes(nullptr);
    IconLayer* chooser = open(nullptr);
    EXPECT_EQ(chooser->getIconCount(), 0);
    EXPECT_TRUE(chooser->getTable()->getShownCells().empty());
}

}  // namespace
