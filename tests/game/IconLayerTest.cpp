/*
 * Drives the icon strip with scripted touches and checks what it shows and reports. Each test puts
 * a Clothes with a name and an icon count into UserManager, then opens a chooser on a fresh host
 * layer, so the category has to be set before the chooser is built. Results are read from the
 * table's shown cells, the recording delegate and the chooser's parent. The category lives in a
 * singleton shared between tests, which is why teardown clears it.
 */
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
#include "Utils/ZRVisibleRect.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

namespace {

using nlohmann::json;

// Keeps the reports in order of arrival, so comparing with {2, 3} checks the order and also that
// no tap reported twice.
struct RecordingDelegate : IconLayerDelegate {
    std::vector<long> chosen;
    void iconLayerBack(long index) override { chosen.push_back(index); }
};

class IconLayerTest : public SceneTest {
protected:
    void TearDown() override {
        // The singleton outlives the test, so a category left here would still be set when the
        // next test starts.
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
        // The tag 2000 lets a test ask the host whether the chooser is still there without
        // touching the chooser itself.
        _host->addChild(chooser, 5000, 2000);
        frames(1);
        return chooser;
    }

    // The icon of a shown cell.
    static ButtonSprite* iconOf(engine::TableViewCell* cell) {
        if (!cell || cell->getChildren().empty()) return nullptr;
        // A cell's first child holds the icon and, on the chosen item, the ring as well. The icon
        // is picked out by its type, so the order of the two does not matter.
        for (engine::Node* child : cell->getChildren().at(0)->getChildren())
            if (auto* icon = dynamic_cast<ButtonSprite*>(child)) return icon;
        return nullptr;
    }

    // True when the cell of `item` is shown with the chosen ring.
    static bool ringed(IconLayer* chooser, long item) {
        engine::TableViewCell* cell = chooser->getTable()->cellAtIndex(item);
        // The holder has one child, the icon, or two when ringed. A cell out of view comes back as
        // null and also gives false, so false alone does not show that an item is not chosen.
        return cell && cell->getChildren().at(0)->getChildrenCount() == 2;
    }

    static long itemOf(engine::Node* icon) {
        // The user data pointer carries the item number itself, not an address, and must not be
        // dereferenced. Item 0 is therefore a null pointer.
        return static_cast<long>(reinterpret_cast<intptr_t>(icon->getUserData()));
    }

    static engine::Vec2 centre(engine::Node* node) {
        // Half the content size in the node's own space is its middle whatever its anchor or
        // position; taps need that point in world space.
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }

    engine::Layer* _host = nullptr;
};

TEST_F(IconLayerTest, OneCellPerItemInAStripUnderHerFeet) {
    const struct {
        int icons;
        size_t shown;
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {8, 5}};
    // Each pass opens a new chooser on a new host. With 8 icons the table still counts 8 cells but
    // has only 5 in view, while for 0 icons the inner loop does not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icons);
        category("top", c.icons);
        IconLayer* chooser = open(nullptr);
        engine::TableView* table = chooser->getTable();
        EXPECT_EQ(chooser->numberOfCellsInTableView(table), c.icons);
        EXPECT_EQ(table->getShownCells().size(), c.shown) << "as many as the strip's width shows";
        for (engine::TableViewCell* cell : table->getShownCells()) {
            ButtonSprite* icon = iconOf(cell);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(itemOf(icon), cell->getIdx());
            // Textures are compared by pointer, which relies on the cache handing back the same
            // texture for the same path.
            EXPECT_EQ(icon->getTexture(), engine::TextureCache::getInstance()->addImage(
                                              "dress/top/icon/" + std::to_string(cell->getIdx()) + ".png"));
        }
    }
    // The strip keeps above it the whole design height but for her feet's shadow.
    IconLayer* chooser = open(nullptr);
    // The category of the loop's last pass, with 8 icons, is still set for this chooser. The box
    // is in the coordinates of the strip's parent.
    const engine::Rect strip = chooser->getTable()->getParent()->getBoundingBox();
    EXPECT_LE(strip.getMaxY(), 156.f);
    EXPECT_GE(strip.size.width, 600.f);
    EXPECT_EQ(chooser->cellSizeForTable(chooser->getTable()).width, IconLayer::kCellWidth);
}

// On every screen the strip runs from 2 points inside its left edge to 2 points inside its
// right edge, as on the design area, with no rug showing beside it; its table and close
// button go with it.
TEST_F(IconLayerTest, TheStripSpansEveryScreenShape) {
    // The two tablets have the same 3:4 shape at different resolutions, so both show 6 cells. The
    // landscape window shows all 8 items, so its count is capped by the category and not by the
    // width.
    const struct {
        const char* name;
        engine::Size frame;
        size_t shown;
    } cases[] = {
        {"design", {640.f, 960.f}, 5},
        {"tall phone", {720.f, 1600.f}, 5},
        {"tablet", {768.f, 1024.f}, 6},
        {"hd tablet", {1536.f, 2048.f}, 6},
        {"landscape window", {1920.f, 1080.f}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen shape has to be set before the chooser is opened, because the strip is
        // expected to fit it as soon as it is shown.
        ZRVisibleRect::setupVisibleRect(c.frame, engine::Size(640.f, 960.f));
        const float screenWidth = ZRVisibleRect::getRealDesignSize().width;
        category("top", 8);
        IconLayer* chooser = open(nullptr);
        engine::Node* stripNode = chooser->getTable()->getParent();
        const engine::Rect strip = stripNode->getBoundingBox();
        EXPECT_NEAR(strip.getMinX(), 2.f, 0.01f);
        EXPECT_NEAR(strip.getMaxX(), screenWidth - 2.f, 0.01f);
        EXPECT_NEAR(strip.getMinY(), ZRVisibleRect::getPosition(0.f, -2.f, ScreenEdge::Bottom).y, 0.01f);
        // Her pieces, where the picture is drawn wider, meet edge to edge across the strip.
        float reach = 0.f;
        // Walks the sprites in child order: each must start where the one before ended, the first
        // at 0. Other children, such as the table, are skipped.
        for (engine::Node* piece : stripNode->getChildren()) {
            if (!dynamic_cast<engine::Sprite*>(piece)) continue;
            const engine::Rect box = piece->getBoundingBox();
            EXPECT_NEAR(box.getMinX(), reach, 0.01f);
            reach = box.getMaxX();
        }
        // A strip without sprite pieces leaves the reach at 0, and there is then no total width to
        // compare.
        if (reach > 0.f) {
            EXPECT_NEAR(reach, strip.size.width, 0.01f);
        }
        // On a screen 640 points wide the strip runs from 2 to 638, so it is 636 wide, its table
        // 616, and the close button sits at x 604.
        EXPECT_NEAR(chooser->getTable()->getViewSize().width, strip.size.width - 20.f, 0.01f);
        EXPECT_EQ(chooser->getTable()->getShownCells().size(), c.shown);
        engine::Node* close = chooser->getChildByTag(IconLayer::kCloseTag);
        ASSERT_NE(close, nullptr);
        EXPECT_NEAR(close->getPosition().x, screenWidth - 36.f, 0.01f);
        chooser->close();
    }
}

TEST_F(IconLayerTest, IconPathsHaveNoLengthLimit) {
    EXPECT_EQ(IconLayer::iconPath("top", 7), "dress/top/icon/7.png");
    // The second path comes to 168 characters: 6 before the name, 150 of name and 12 after it.
    const std::string longName(150, 'x');
    EXPECT_EQ(IconLayer::iconPath(longName, 12), "dress/" + longName + "/icon/12.png");
}

TEST_F(IconLayerTest, TappingIconsReportsEachAndRingsTheLast) {
    category("shoes", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    // Setting the choice from code rings the item but must not report it: the delegate's list
    // below holds no 0.
    chooser->setChosen(0);
    EXPECT_TRUE(ringed(chooser, 0)) << "the item she wears when the strip opens";
    tap(centre(iconOf(chooser->getTable()->cellAtIndex(2))));
    tap(centre(iconOf(chooser->getTable()->cellAtIndex(3))));
    EXPECT_EQ(delegate.chosen, (std::vector<long>{2, 3}));
    EXPECT_EQ(chooser->getParent(), _host) << "the strip stays open for the next try";
    EXPECT_EQ(chooser->getChosen(), 3);
    EXPECT_FALSE(ringed(chooser, 0));
    EXPECT_FALSE(ringed(chooser, 2));
    EXPECT_TRUE(ringed(chooser, 3));
    // Only the latest platform call is compared, so calls made before it do not affect the result.
    EXPECT_EQ(traced("platform").back(), json({{"call", "adRemove"}, {"kind", 2720}}));
}

TEST_F(IconLayerTest, WithoutADelegateAnIconOnlyRings) {
    category("shoes", 8);
    IconLayer* chooser = open(nullptr);
    tap(centre(iconOf(chooser->getTable()->cellAtIndex(1))));
    EXPECT_TRUE(ringed(chooser, 1));
    EXPECT_EQ(chooser->getParent(), _host);
}

TEST_F(IconLayerTest, CloseLeavesWithoutAChoice) {
    category("bag", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    engine::Node* close = chooser->getChildByTag(IconLayer::kCloseTag);
    ASSERT_NE(close, nullptr);
    tap(centre(close));
    EXPECT_TRUE(delegate.chosen.empty());
    // Looked up by tag because the chooser pointer may no longer be valid once the strip has left
    // its host.
    EXPECT_EQ(_host->getChildByTag(2000), nullptr);
}

TEST_F(IconLayerTest, ASwipeAlongTheStripChoosesNothing) {
    category("top", 8);
    RecordingDelegate delegate;
    IconLayer* chooser = open(&delegate);
    const engine::Vec2 start = centre(iconOf(chooser->getTable()->cellAtIndex(1)));
    down(start.x, start.y);
    // Six moves of 8 points carry the finger 48 points left of an icon's centre, and it lifts
    // there. The press began on an icon, so only the travel keeps it from counting as a tap.
    for (int i = 1; i <= 6; ++i) move(start.x - 8.f * i, start.y);
    up(start.x - 48.f, start.y);
    EXPECT_TRUE(delegate.chosen.empty());
    EXPECT_EQ(chooser->getParent(), _host);
}

TEST_F(IconLayerTest, ScrolledBackCellsAreBuiltAfresh) {
    category("crown", 12);  // more than the strip shows
    IconLayer* chooser = open(nullptr);
    chooser->setChosen(0);
    engine::TableView* table = chooser->getTable();
    ASSERT_EQ(table->cellAtIndex(11), nullptr) << "the last item is out of view";
    // Scrolls to the far end, so that item 11 comes into view and the cell of item 0, the chosen
    // one, leaves it.
    table->setContentOffset(table->minContainerOffset());
    frames(1);
    ASSERT_NE(table->cellAtIndex(11), nullptr);
    ASSERT_EQ(table->cellAtIndex(0), nullptr);
    table->setContentOffset(table->maxContainerOffset());
    frames(1);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    for (engine::TableViewCell* cell : table->getShownCells()) {
        SCOPED_TRACE(cell->getIdx());
        // One child is the holder. A reused cell that kept its old content would have more.
        ASSERT_EQ(cell->getChildrenCount(), 1u) << "nothing left over from the cell's last use";
        EXPECT_EQ(itemOf(iconOf(cell)), cell->getIdx());
        // The ring must follow the item and not the cell: item 0 gets it back after scrolling, and
        // no other shown cell may have inherited it.
        EXPECT_EQ(ringed(chooser, cell->getIdx()), cell->getIdx() == 0);
    }
}

TEST_F(IconLayerTest, TouchesOnTheStripStayThereAndTheRestReachTheScene) {
    category("top", 8);
    int reached = 0;
    IconLayer* chooser = open(nullptr);
    // Both buttons lie below the chooser in z order and share one counter: one is under the strip,
    // whose top is at most 156, the other well above it.
    for (float y : {60.f, 600.f}) {
        engine::Button* beneath = engine::Button::create("dressui/dressup_btn_top.png");
        beneath->setPosition(engine::Vec2(40.f, y));
        beneath->addTouchEventListener([&](engine::Ref*, engine::Widget::TouchEventType type) {
            reached += type == engine::Widget::TouchEventType::ENDED;
        });
        _host->addChild(beneath, 1);
    }
    tap(40.f, 60.f);   // on the strip
    tap(40.f, 600.f);  // above it, beside the doll
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(chooser->getParent(), _host);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(chooser->getParent(), _host) << "the back key is the scene's to handle";
}

// With no Clothes set the chooser must still open and count zero icons.
TEST_F(IconLayerTest, NoCategoryGivesAnEmptyTable) {
    UserManager::getInstance()->setClothes(nullptr);
    IconLayer* chooser = open(nullptr);
    EXPECT_EQ(chooser->getIconCount(), 0);
    EXPECT_TRUE(chooser->getTable()->getShownCells().empty());
}

}  // namespace
