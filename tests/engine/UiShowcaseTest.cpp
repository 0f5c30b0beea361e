/*
 * Builds a dialog panel with a wrapped question and two buttons over a gradient, runs a
 * sprite-sheet animation above it, then takes one picture of the whole scene and examines it.
 * Layout is checked through node geometry, and drawing through pixels of that picture. The
 * pictures and the font are found through extra search paths, which are added before the scene is
 * built and taken away afterwards. Without the generated art the test is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Layout.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// The game's own pictures and font, put together the way its dialog and intro use them.
class UiShowcaseTest : public UiTest {
protected:
    // The asset folders go behind the existing search paths, so a file found through an earlier
    // path still wins.
    void SetUp() override {
        UiTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        _savedPaths = files->getSearchPaths();
        std::vector<std::string> paths = _savedPaths;
        paths.push_back(LUMORA_ASSETS "/sd/");
        paths.push_back(LUMORA_ASSETS "/data/");
        files->setSearchPaths(paths);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        UiTest::TearDown();
    }

private:
    std::vector<std::string> _savedPaths;
};

TEST_F(UiShowcaseTest, DialogPanelWithQuestionAndButtonsAndAnIntroSheet) {
    if (!engine::FileUtils::getInstance()->isFileExist("dialog_bg.png")) GTEST_SKIP() << "no generated art";

    auto* backdrop = engine::Layout::create();
    backdrop->setContentSize(engine::Size(640, 960));
    backdrop->setBackGroundColorType(engine::Layout::BackGroundColorType::GRADIENT);
    backdrop->setBackGroundColor(engine::Color3B(70, 40, 90), engine::Color3B(20, 10, 40));
    scene->addChild(backdrop);

    engine::Sprite* panel = engine::Sprite::create("dialog_bg.png");
    ASSERT_NE(panel, nullptr);
    panel->setPosition(Vec2(320, 480));
    scene->addChild(panel);
    engine::Label* question = engine::Label::createWithTTF(
        "Are you sure you want to return to the main menu? Your current progress will be lost.",
        "roboto-slab.bold.ttf", 32);
    question->setMaxLineWidth(400);
    question->setTextColor(Color4B(110, 60, 80, 255));
    question->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Given in the panel's own coordinates; the check of the label's centre further down relies on
    // the same 245.
    question->setPosition(Vec2(245, 328));
    panel->addChild(question);
    const float panelW = panel->getContentSize().width;
    auto* ok = engine::MenuItemImage::create("dialog_btn_ok.png", "dialog_btn_ok.png");
    ok->setPosition(Vec2(panelW / 2, 172.5f));
    auto* cancel = engine::MenuItemImage::create("dialog_btn_cancel.png", "dialog_btn_cancel.png");
    cancel->setPosition(Vec2(panelW / 2, 72.5f));
    // The null pointer ends the argument list.
    engine::Menu* menu = engine::Menu::create(cancel, ok, nullptr);
    panel->addChild(menu);

    engine::Animation* eyes =
        engine::Animation::createWithGridSheet("loading/eye_animation.png", 3, 6, 18, 0.12f);
    ASSERT_NE(eyes, nullptr);
    engine::Sprite* carrier = engine::Sprite::create("loading/transparent.png");
    ASSERT_NE(carrier, nullptr);
    carrier->setPosition(Vec2(320, 840));
    scene->addChild(carrier);
    carrier->runAction(engine::Animate::create(eyes));
    // Each picture lasts 0.12 s, so the fifth is shown from 0.48 to 0.60 s. Stopping at 0.52 s
    // keeps clear of both changes, and a small timing difference does not pick a neighbour.
    frames(31);  // 0.52 s: the fifth frame (row 0, column 4)

    const engine::Size sheet = engine::Size(960, 240);
    // Six columns of a 960-wide sheet are 160 each and three rows of 240 are 80 each, so the
    // expected rectangle starts at x 640, y 0.
    EXPECT_TRUE(carrier->getTextureRect().equals(engine::Rect(4 * sheet.width / 6, 0, sheet.width / 6, 80)));

    engine::Image* image = shot("showcase_dialog");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(question->hasFont());
    EXPECT_GE(question->getStringNumLines(), 3);
    EXPECT_LE(question->getContentSize().width, 400.f);

    // The OK button shows its own picture: compare a pixel of its left half, away from
    // the lettering, with the same pixel of the file.
    engine::Image* okPicture = engine::Image::create();
    ASSERT_TRUE(okPicture->initWithFile("dialog_btn_ok.png"));
    // The button's position is relative to the menu, yet it is converted through the panel. This
    // holds as long as the menu sits unscaled at the panel's origin.
    const Vec2 okWorld = panel->convertToWorldSpace(ok->getPosition());
    const int px = 20, py = okPicture->getHeight() / 2;
    const Color4B filePixel = gltest::pixelAt(okPicture, px, py);
    // A translucent pixel would mix with the panel behind it and could not be compared with the
    // file.
    ASSERT_EQ(filePixel.a, 255);
    // The button is centred on its position, so half its size leads to the left and top edges.
    // File rows count downwards while world y grows upwards, hence the subtraction of `py`. The
    // halves aim at the pixel's centre: column 20 is sampled 20.5 points from the left edge.
    const float sx = okWorld.x - okPicture->getWidth() / 2.f + px + 0.5f;
    const float sy = okWorld.y + okPicture->getHeight() / 2.f - py - 0.5f;
    EXPECT_TRUE(gltest::colorNear(shotPixel(image, sx, sy), filePixel, 4));

    // The question's lines stay inside the panel.
    const engine::Rect panelBox = panel->getBoundingBox();
    // The label's box is in panel coordinates, so its origin is converted before it is compared
    // with the panel's box.
    const engine::Rect labelBox(panel->convertToWorldSpace(question->getBoundingBox().origin),
                                question->getContentSize());
    EXPECT_GE(labelBox.getMinX(), panelBox.getMinX());
    EXPECT_LE(labelBox.getMaxX(), panelBox.getMaxX());
    EXPECT_NEAR(labelBox.getMidX(), panelBox.getMinX() + 245.f, 1.f);
    // Counts pixels dark enough to belong to the lettering. The text colour is 110, 60, 80, so the
    // limits of 160 and 120 also accept edge pixels partly blended with the panel. A label with
    // the right size but no drawn glyphs would fail here.
    int ink = 0;
    for (float y = labelBox.getMinY(); y < labelBox.getMaxY(); y += 1.f) {
        for (float x = labelBox.getMinX(); x < labelBox.getMaxX(); x += 1.f) {
            const Color4B p = shotPixel(image, x, y);
            if (p.r < 160 && p.g < 120) ++ink;
        }
    }
    EXPECT_GT(ink, 3000);
}

}  // namespace
