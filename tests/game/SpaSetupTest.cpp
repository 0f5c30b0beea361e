// The spa scene as it is built: the princess's starting looks, the tool pages and their
// icons, and the ways through the pages and out of the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/DotLayer.h"
#include "Layer/RMPageView.h"
#include "Scene/Spa.h"
#include "SpaTestKit.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/GLTestEnvironment.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

namespace {

std::vector<float> iconXs(RMPageView* pages, int index) {
    std::vector<float> xs;
    engine::Node* page = pages->getPageAtIndex(index);
    for (engine::Node* child : page->getChildren()) xs.push_back(child->getPositionX());
    return xs;
}

}  // namespace

TEST_F(SpaTest, ThePrincessWearsHerOwnPicturesAndHidesTheEffectBones) {
    UserManager::getInstance()->setModelid(2);
    ASSERT_TRUE(openSpa());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const char* bone : {"model", "hair", "eyes", "eyebrow", "lips"}) {
        auto* shown = dynamic_cast<engine::Sprite*>(display(bone));
        ASSERT_NE(shown, nullptr) << bone;
        EXPECT_TRUE(shown->isVisible()) << bone;
        EXPECT_EQ(shown->getTexture(), textures->addImage(std::string("spa2/model/2/") + bone + ".png"))
            << bone;
    }
    for (const char* bone : {"blink", "eyemask_1", "eyemask_2", "drops_hair"}) {
        EXPECT_FALSE(display(bone)->isVisible()) << bone;
    }
    for (const char* bone : {"pore", "blackhead", "bags_under_eyes", "dirt", "pimple"}) {
        EXPECT_TRUE(display(bone)->isVisible()) << bone;
    }
}

TEST_F(SpaTest, ToolsStandInEqualCellsOnTheirPagesAndEmptyPagesStayEmpty) {
    // Page 5 gets a tool, so page 4 is a page without tools.
    ASSERT_TRUE(openSpa(
        "INSERT INTO toolbarspa (id, uid, pagenum, name, aliasname, iconcount, ismovetool, isshowicon, "
        "operationtype, painttype, picksound, usesound, paddingx, paddingy) "
        "VALUES (16, 1, 5, 'cotton', '', 0, 1, 0, 0, 0, '', '', 45, 55);"));
    RMPageView* pages = _spa->getPageView();
    ASSERT_EQ(_spa->getPageCount(), 5);
    ASSERT_EQ(pages->getPageCount(), 5);
    EXPECT_EQ(_spa->getDots()->getDotCount(), 5);
    const std::vector<float> fiveTools = {64.f, 192.f, 320.f, 448.f, 576.f};
    for (int page = 0; page < 3; ++page) EXPECT_EQ(iconXs(pages, page), fiveTools) << "page " << page;
    EXPECT_TRUE(iconXs(pages, 3).empty());
    EXPECT_EQ(iconXs(pages, 4), (std::vector<float>{320.f}));
    EXPECT_EQ(icon(11)->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    EXPECT_EQ(icon(11)->getPositionY(), 0.f);
}

TEST_F(SpaTest, NextWalksThePagesThenLeavesForMakeUp) {
    ASSERT_TRUE(openSpa());
    for (int page = 1; page <= 2; ++page) {
        _spa->nextAction();
        seconds(0.5);
        EXPECT_EQ(_spa->getCurrentPage(), page);
        EXPECT_EQ(_spa->getPageView()->getCurrentIndex(), page);
        EXPECT_EQ(_spa->getDots()->getCurrentPage(), page + 1);
    }
    _spa->nextAction();
    _spa = nullptr;
    seconds(1.2);
    EXPECT_EQ(runningName(), "Make");
}

TEST_F(SpaTest, BackWalksThePagesThenAsksOnce) {
    ASSERT_TRUE(openSpa());
    showPage(1);
    release(pickUp(7));
    ASSERT_NE(_spa->getSelTool(), nullptr);
    _spa->backAction();
    seconds(0.5);
    EXPECT_EQ(_spa->getCurrentPage(), 0);
    EXPECT_EQ(_spa->getDots()->getCurrentPage(), 1);
    EXPECT_EQ(_spa->getSelTool(), nullptr);

    // The back key asks at once; Back on the first page while the question is open adds nothing.
    key(6);
    frames(1);
    _spa->backAction();
    frames(1);
    EXPECT_EQ(childrenAtZ(Spa::kPopupTag), 1);
    EXPECT_EQ(traced("dialog").size(), 1u);
    EXPECT_EQ(traced("dialog").front()["type"], Spa::kDialogChooseCharacter);

    _spa->dialogOk(Spa::kDialogChooseCharacter);
    _spa = nullptr;
    seconds(1.2);
    EXPECT_EQ(runningName(), "Select");
}

TEST_F(SpaTest, ASwipeThatSpringsBackKeepsTheHeldPicture) {
    ASSERT_TRUE(openSpa());
    release(pickUp(1));
    ASSERT_NE(_spa->getSelTool(), nullptr);
    // 60 points sideways on an empty part of the page: springs back.
    down(600.f, 250.f);
    for (int i = 1; i <= 6; ++i) {
        move(600.f - 10.f * i, 250.f);
        frames(1);
    }
    up(540.f, 250.f);
    seconds(0.3);
    EXPECT_EQ(_spa->getCurrentPage(), 0);
    EXPECT_NE(_spa->getSelTool(), nullptr);
    // 300 points: the next page, and the held picture goes.
    down(600.f, 250.f);
    for (int i = 1; i <= 10; ++i) {
        move(600.f - 30.f * i, 250.f);
        frames(1);
    }
    up(300.f, 250.f);
    seconds(0.3);
    EXPECT_EQ(_spa->getCurrentPage(), 1);
    EXPECT_EQ(_spa->getSelTool(), nullptr);
}

TEST_F(SpaTest, ADamagedPageNumberLaysOutAtMostTwentyPages) {
    ASSERT_TRUE(openSpa("UPDATE toolbarspa SET pagenum = 1000000 WHERE id = 1;"));
    EXPECT_EQ(_spa->getPageCount(), 20);
    EXPECT_EQ(_spa->getPageView()->getPageCount(), 20);
    EXPECT_EQ(icon(1), nullptr);
    EXPECT_NE(icon(2), nullptr);
    int lines = 0;
    for (const auto& entry : traced("log")) {
        lines += entry["message"].get<std::string>().find("1000000 tool pages") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

// On a phone taller than the design area, hair that hangs past the close-up's lower edge (her
// braid, long locks) carries on below it, over the towel and at its own size, so that it
// meets the hair above it column for column; shorter hair has nothing there.
TEST_F(SpaTest, OnATallPhoneLongHairCarriesOnBelowTheCloseUp) {
    ZRVisibleRect::setupVisibleRect(engine::Size(720.f, 1600.f), engine::Size(640.f, 960.f));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const struct {
        int princess;
        bool longHair;
    } cases[] = {{1, true}, {2, false}, {3, true}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("princess " + std::to_string(c.princess));
        UserManager::getInstance()->setModelid(c.princess);
        ASSERT_TRUE(openSpa());
        const std::string below = "closeup/" + std::to_string(c.princess) + "/hair_below.png";
        ASSERT_EQ(files->isFileExist(below), c.longHair);
        const engine::Sprite* hair = nullptr;
        engine::Texture2D* picture =
            c.longHair ? engine::TextureCache::getInstance()->addImage(below) : nullptr;
        for (engine::Node* child : _spa->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && picture && sprite->getTexture() == picture) hair = sprite;
        }
        if (!c.longHair) continue;
        ASSERT_NE(hair, nullptr);
        EXPECT_EQ(hair->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        EXPECT_EQ(hair->getPosition(), ZRVisibleRect::getPosition(320.f, 0.f));
        EXPECT_EQ(hair->getScale(), 1.f);
        EXPECT_GE(hair->getContentSize().height, ZRVisibleRect::getDesignOffset().y)
            << "reaches the screen's bottom";

        // The close-up's bottom row and the top row of the picture below it show hair in the
        // same columns.
        engine::Image* above = engine::Image::create();
        engine::Image* under = engine::Image::create();
        ASSERT_TRUE(above->initWithFile(
            files->fullPathForFilename("spa2/model/" + std::to_string(c.princess) + "/hair.png")));
        ASSERT_TRUE(under->initWithFile(files->fullPathForFilename(below)));
        ASSERT_EQ(above->getWidth(), under->getWidth());
        int hairColumns = 0, mismatched = 0;
        for (int x = 0; x < above->getWidth(); ++x) {
            const bool hairAbove = gltest::pixelAt(above, x, above->getHeight() - 1).a > 128;
            const bool hairUnder = gltest::pixelAt(under, x, 0).a > 128;
            hairColumns += hairAbove;
            mismatched += hairAbove != hairUnder;
        }
        EXPECT_GT(hairColumns, 40);
        EXPECT_LE(mismatched, 4);
    }
}
