/*
 * Plays the dress-up scene as a player would, with taps, back keys and waits, and reads back what
 * each bone shows, what the saved picture holds and which scene runs next. The scene takes its
 * model, photo and chosen row from the UserManager singleton and its categories from an open
 * database, so the fixtures fill these before a scene is created and clear them afterwards. Small
 * helpers turn nodes into tap points and textures into file names, which lets the tests compare
 * plain strings. Anything that scrolls or changes scene needs time to pass between the action and
 * the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "Db/DbConn.h"
#include "DbFixture.h"
#include "Layer/DialogLayer.h"
#include "Layer/IconLayer.h"
#include "Scene/Dress.h"
#include "SceneFixture.h"
#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {

using nlohmann::json;

// The make-up photo as the make-up scene leaves it: a 640 x 960 render target. Ours is
// one flat colour, so wherever it shows in a capture that colour is expected.
engine::RenderTexture* flatPhoto(uint8_t r, uint8_t g, uint8_t b) {
    engine::RenderTexture* photo = engine::RenderTexture::create(640, 960);
    // The clear colour is given as fractions from 0 to 1, so the byte values are divided by 255:
    // green 255 becomes 1.0.
    photo->clear(r / 255.f, g / 255.f, b / 255.f, 1.f);
    return photo;
}

// Fixture on the dress.db in the assets folder. Each test begins with model 1 and an all-green
// photo; a test that needs another model or photo sets it before showDress.
class DressTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A failed assertion here leaves SetUp at once, and gtest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(DbConn::getInstance()->open(std::string(LUMORA_ASSETS) + "/dress.db"));
        UserManager::getInstance()->setModelid(1);
        UserManager::getInstance()->setMakeTexture(flatPhoto(0, 255, 0));
    }

    // The singletons outlive a test, so the photo and the chosen row are taken out of them before
    // the next one starts. The database is closed last, after the base class has torn down its
    // part.
    void TearDown() override {
        UserManager::getInstance()->setMakeTexture(nullptr);
        UserManager::getInstance()->setClothes(nullptr);
        SceneTest::TearDown();
        DbConn::getInstance()->closeDB();
    }

    // Shows a new dress scene and lets it come on screen.
    Dress* showDress() {
        // The scene is built from the UserManager values of this moment; changing the model or the
        // photo after this call comes too late for its first outfit.
        Dress* dress = show(Dress::create());
        frames(1);
        return dress;
    }

    // The item picture bone `name` shows ("dress/<name>/<i>.png"), or "" when it shows
    // nothing.
    static std::string worn(Dress* dress, const std::string& name) {
        // A bone that does not exist gives the same empty answer as one that shows nothing, so a
        // misspelt name would satisfy a check for "".
        engine::Bone* bone = dress->getArmature()->getBone(name);
        if (!bone || bone->getDisplayIndex() < 0) return "";
        auto* display = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
        if (!display || !display->isVisible()) return "";
        // Numbers 0 to 7 are tried. A bone showing a picture outside that range comes out as
        // "(other)", which no expected path equals.
        for (int i = 0; i < 8; ++i) {
            const std::string picture = "dress/" + name + "/" + std::to_string(i) + ".png";
            // Textures are compared by address. This works because the cache hands back the same
            // texture for a path it has already loaded.
            if (display->getTexture() == engine::TextureCache::getInstance()->addImage(picture))
                return picture;
        }
        return "(other)";
    }

    // Builds the same string that worn returns, so the two can be compared directly.
    static std::string item(const std::string& name, int index) {
        return "dress/" + name + "/" + std::to_string(index) + ".png";
    }

    // The category button with `tag` inside the list, null when none.
    static engine::Button* categoryButton(Dress* dress, int tag) {
        // The buttons are not list items themselves: each item is a panel, and the tagged button
        // is a child of it.
        for (engine::Widget* panel : dress->getCategoryList()->getItems())
            for (engine::Node* child : panel->getChildren())
                if (child->getTag() == tag) return dynamic_cast<engine::Button*>(child);
        return nullptr;
    }

    // Takes half the content size in the node's own space and converts it, so the result is a
    // point that tap can use wherever the node's parents stand.
    engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }

    // Chooses item `index` of the category behind button `tag` the way a finger does:
    // scrolls the list until the button shows, taps it, taps the icon in the chooser.
    void choose(Dress* dress, int tag, int index) {
        // A fatal assertion in this helper ends the helper but not the test that called it; the
        // caller's own checks still run afterwards.
        engine::Button* button = categoryButton(dress, tag);
        ASSERT_NE(button, nullptr);
        engine::ListView* list = dress->getCategoryList();
        const engine::Rect view = list->getBoundingBox();
        // Ten steps are more than the nine categories need. The limit makes a list that does not
        // move fail at the assertion below instead of looping for ever.
        for (int step = 0; step < 10 && !view.containsPoint(worldCentre(button)); ++step) {
            // The y axis points up, so a centre smaller than the middle of the view lies below it
            // and needs the down arrow.
            const bool below = worldCentre(button).y < view.getMidY();
            tap(worldCentre(dress->getChildByTag(below ? Dress::kTagDown : Dress::kTagUp)));
            // The scroll is animated; the button's position is read again once it has come to
            // rest.
            seconds(1.1);
        }
        ASSERT_TRUE(view.containsPoint(worldCentre(button))) << "tag " << tag;
        tap(worldCentre(button));
        auto* chooser = dynamic_cast<IconLayer*>(dress->getChildByTag(IconLayer::kChooserTag));
        ASSERT_NE(chooser, nullptr) << "tag " << tag;
        frames(1);
        engine::TableView* table = chooser->getTable();
        // The table has no cell for an item that is out of view, so null here means that the strip
        // must be moved first.
        if (!table->cellAtIndex(index)) {
            // The item is further along the strip: slide it to its end.
            table->setContentOffset(table->minContainerOffset());
            frames(1);
        }
        // Asked for again, because the cell may have come into being only through the slide.
        engine::TableViewCell* cell = table->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        // The cell's first child is the icon, and the tap goes to its middle.
        tap(worldCentre(cell->getChildren().at(0)));
        EXPECT_EQ(chooser->getChosen(), index) << "the strip stays open and rings her choice";
    }
};

// Hair and arms count differently: the hair pictures start at 0 and the arms at 1. Model 3
// therefore wears hair_1/2.png and arms/3.png, while top, bottom and shoes are number 0 for all
// four.
TEST_F(DressTest, FirstEntryDressesEachPrincessAsTheTableSays) {
    for (int model = 1; model <= 4; ++model) {
        SCOPED_TRACE(model);
        UserManager::getInstance()->setModelid(model);
        Dress* dress = showDress();
        ASSERT_NE(dress->getArmature(), nullptr);
        EXPECT_EQ(worn(dress, "hair_1"), item("hair_1", model - 1)) << "her own hair";
        EXPECT_EQ(worn(dress, "top"), item("top", 0));
        EXPECT_EQ(worn(dress, "bottom"), item("bottom", 0));
        EXPECT_EQ(worn(dress, "shoes"), item("shoes", 0));
        EXPECT_EQ(worn(dress, "arms"), item("arms", model)) << "her own arms over the clothes";
        for (const char* hidden : {"model", "crown", "earrings", "necklace", "dress", "bag"})
            EXPECT_EQ(worn(dress, hidden), "") << hidden;
        // worn also answers "" for a display that is merely invisible, so the index is checked by
        // itself: the model bone has no display chosen at all.
        EXPECT_EQ(dress->getArmature()->getBone("model")->getDisplayIndex(), -1);
        EXPECT_EQ(dress->getArmature()->getAnimation()->getCurrentMovementID(), "idle");
        // The model picture under the armature, the photo between them.
        engine::Layer* container = dress->getContainer();
        // The first child is the one drawn lowest, under the photo at order 2 and the armature at
        // order 3.
        auto* figure = dynamic_cast<engine::Sprite*>(container->getChildren().at(0));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getTexture(), engine::TextureCache::getInstance()->addImage(
                                            "dress/model/" + std::to_string(model) + ".png"));
        ASSERT_NE(dress->getMakeupFace(), nullptr);
        EXPECT_EQ(dress->getMakeupFace()->getParent(), container);
        EXPECT_EQ(dress->getMakeupFace()->getLocalZOrder(), 2);
        EXPECT_EQ(dress->getMakeupFace()->getPosition(), engine::Vec2(322.2f, 709.84f));
        // Shown at 0.28 of the photo's size, whatever halving came first.
        const engine::Size photo =
            UserManager::getInstance()->getMakeTexture()->getSprite()->getContentSize();
        const engine::Sprite* face = dress->getMakeupFace();
        // Content size times scale is the size seen on screen. A 640 wide photo gives 179.2; if it
        // was first halved to 320, the scale has to be 0.56 for the same result.
        EXPECT_NEAR(face->getContentSize().width * face->getScaleX(), photo.width * 0.28f, 0.5f);
        EXPECT_NEAR(face->getContentSize().height * face->getScaleY(), photo.height * 0.28f, 0.5f);
        EXPECT_EQ(dress->getArmature()->getLocalZOrder(), 3);
        EXPECT_EQ(traced("music").back(), json({{"file", "dress.mp3"}, {"loop", true}}));
    }
}

TEST_F(DressTest, CategoryButtonsStandForTheRowsBelowTen) {
    Dress* dress = showDress();
    // In tag order: hair_1 belongs to tag 100, crown to 101 and so on up to bag at 108.
    const char* names[] = {"hair_1", "crown", "earrings", "necklace", "shoes",
                           "dress",  "top",   "bottom",   "bag"};
    for (int n = 0; n < 9; ++n) {
        engine::Button* button = categoryButton(dress, Dress::kTagCategoryBase + n);
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->getRendererNormal()->getTexture(),
                  engine::TextureCache::getInstance()->addImage(std::string("dressui/") + names[n] + ".png"));
        ASSERT_NE(dress->categoryForTag(Dress::kTagCategoryBase + n), nullptr);
        EXPECT_EQ(dress->categoryForTag(Dress::kTagCategoryBase + n)->getName(), names[n]);
    }
    EXPECT_EQ(dress->getCategoryList()->getItems().size(), 9u) << "no button for the model row";
    // One tag past the last button and, below, one before the first: both must give null instead
    // of a neighbouring row.
    EXPECT_EQ(dress->categoryForTag(Dress::kTagCategoryBase + 9), nullptr);
    EXPECT_EQ(dress->categoryForTag(Dress::kTagCategoryBase - 1), nullptr);
}

TEST_F(DressTest, ChoosingByFingerPutsEachPictureOnItsBone) {
    Dress* dress = showDress();
    // The dress is left out because it takes off top and bottom; it is chosen separately at the
    // end. Every index here is above 0, so a choice that had no effect cannot pass by matching the
    // first outfit.
    const struct {
        int tag;
        const char* bone;
        int index;
    } picks[] = {{100, "hair_1", 6}, {101, "crown", 2}, {102, "earrings", 3}, {103, "necklace", 4},
                 {104, "shoes", 5},  {108, "bag", 1},   {106, "top", 7},      {107, "bottom", 3}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.bone);
        choose(dress, pick.tag, pick.index);
        EXPECT_EQ(worn(dress, pick.bone), item(pick.bone, pick.index));
        EXPECT_EQ(UserManager::getInstance()->getClothes()->getName(), pick.bone);
    }
    // Everything chosen stays on.
    for (const auto& pick : picks)
        EXPECT_EQ(worn(dress, pick.bone), item(pick.bone, pick.index)) << pick.bone;
    choose(dress, 105, 2);
    EXPECT_EQ(worn(dress, "dress"), item("dress", 2));
    EXPECT_EQ(worn(dress, "top"), "");
    EXPECT_EQ(worn(dress, "bottom"), "");
    // Gives sounds that start a little later time to be recorded before they are counted.
    seconds(1.1);
    int chooserSounds = 0, voices = 0;
    for (const std::string& sound : soundsPlayed()) {
        // rfind with position 0 can match only at the very start, so this is a prefix test; its
        // true or false is added as 1 or 0.
        chooserSounds += sound.rfind("select_filtericon", 0) == 0;
        voices += sound.rfind("female2_dara_", 0) == 0;
    }
    // Eight picks from the table plus the dress make nine openings of the strip.
    EXPECT_EQ(chooserSounds, 9);
    EXPECT_GE(voices, 1);
}

TEST_F(DressTest, DressTopAndBottomReplaceEachOther) {
    Dress* dress = showDress();
    engine::Vector<Clothes*> rows = DataManager::getInstance()->queryClothes("select * from dress");
    // Skips the strip and hands the choice straight to the scene. The row must be set first, since
    // iconLayerBack is told only the item's index and not its category. UserManager is given
    // pointers to elements of rows, so rows is kept for the whole test.
    auto pick = [&](int id, long index) {
        for (Clothes* c : rows)
            if (c->getIid() == id) UserManager::getInstance()->setClothes(c);
        dress->iconLayerBack(index);
    };
    // An empty string stands for a bone that shows nothing, as in worn.
    struct Expect {
        const char* top;
        const char* bottom;
        const char* gown;
    };
    // Each step: (category id, item) and what top, bottom and dress show afterwards.
    const struct {
        int id;
        long index;
        Expect after;
    } steps[] = {
        {Dress::kBottomId, 4, {"dress/top/0.png", "dress/bottom/4.png", ""}},  // top 0: none chosen yet
        {Dress::kTopId, 3, {"dress/top/3.png", "dress/bottom/4.png", ""}},
        {Dress::kBottomId, 2, {"dress/top/3.png", "dress/bottom/2.png", ""}},
        {Dress::kDressId, 5, {"", "", "dress/dress/5.png"}},
        {Dress::kTopId, 1, {"dress/top/1.png", "dress/bottom/2.png", ""}},
        {Dress::kDressId, 0, {"", "", "dress/dress/0.png"}},
        {Dress::kBottomId, 6, {"dress/top/1.png", "dress/bottom/6.png", ""}},
    };
    // A gown hides top and bottom without forgetting them. After dress 5, choosing top 1 also
    // brings back bottom 2 from the third step; after dress 0, choosing bottom 6 brings back top
    // 1.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.id) + "/" + std::to_string(step.index));
        pick(step.id, step.index);
        EXPECT_EQ(worn(dress, "top"), step.after.top);
        EXPECT_EQ(worn(dress, "bottom"), step.after.bottom);
        EXPECT_EQ(worn(dress, "dress"), step.after.gown);
    }
    // The remembered indices are those of the last top and bottom chosen, not changed by the gowns
    // in between.
    EXPECT_EQ(dress->getTopIndex(), 1);
    EXPECT_EQ(dress->getBottomIndex(), 6);
}

TEST_F(DressTest, UpAndDownMoveTheListOneItemWithinItsEnds) {
    Dress* dress = showDress();
    engine::ListView* list = dress->getCategoryList();
    // The arrows stand outside the list and do not scroll with it, so their tap points are worked
    // out once.
    const engine::Vec2 up = worldCentre(dress->getChildByTag(Dress::kTagUp));
    const engine::Vec2 down = worldCentre(dress->getChildByTag(Dress::kTagDown));
    // The inner container hangs below its view by the hidden height: -400 shows the first items, 0
    // the last.
    auto y = [&] { return list->getInnerContainerPosition().y; };
    EXPECT_FLOAT_EQ(y(), -400.f) << "the first items show";
    tap(up);
    seconds(1.1);
    EXPECT_FLOAT_EQ(y(), -400.f) << "already at the first items";
    // One tap moves the list by 100, so four taps cover the 400 of travel; the fifth, at the end,
    // must leave it at 0.
    for (float expected : {-300.f, -200.f, -100.f, 0.f, 0.f}) {
        tap(down);
        seconds(1.1);
        EXPECT_NEAR(y(), expected, 0.5f);
    }
    // The same way back, again with one tap more than there is room for.
    for (float expected : {-100.f, -200.f, -300.f, -400.f, -400.f}) {
        tap(up);
        seconds(1.1);
        EXPECT_NEAR(y(), expected, 0.5f);
    }
}

// On a phone taller than the design area the doll, her mirror and the category buttons keep
// their distance from the item strip at the bottom, and the wall reaches the top; inside her
// own layer she stands where the show picture expects her.
TEST_F(DressTest, OnATallPhoneTheDollStaysAboveTheItemStrip) {
    // This screen is about 2.2 times as tall as it is wide, the design area 1.5 times, so there is
    // height to spare. It has to be set before the scene is built, because the scene takes its
    // layout from it.
    ZRVisibleRect::setupVisibleRect(engine::Size(720.f, 1600.f), engine::Size(640.f, 960.f));
    const float top = ZRVisibleRect::getRealDesignSize().height;
    Dress* dress = showDress();
    engine::Layer* container = dress->getContainer();
    EXPECT_EQ(container->getPosition(), ZRVisibleRect::getPosition(325.f, 155.f));
    // A node's position is in its parent's space, so it is converted through the parent. On screen
    // the feet stay at 325, 155 although the position itself follows the tall layout.
    const engine::Vec2 feet = container->getParent()->convertToWorldSpace(container->getPosition());
    EXPECT_NEAR(feet.x, 325.f, 0.01f);
    EXPECT_NEAR(feet.y, 155.f, 0.01f);
    EXPECT_NEAR(worldCentre(dress->getChildByTag(Dress::kTagDown)).y, 200.f, 0.01f);
    EXPECT_NEAR(worldCentre(dress->getChildByTag(Dress::kTagUp)).y, 760.f, 0.01f);
    EXPECT_NEAR(dress->getCategoryList()->getPosition().y, 480.f, 0.01f);

    engine::Texture2D* wallPicture = engine::TextureCache::getInstance()->addImage("bg/bg_dress_top.jpg");
    engine::Texture2D* backPicture = engine::TextureCache::getInstance()->addImage("bg/bg_dress.jpg");
    const engine::Sprite* wall = nullptr;
    const engine::Sprite* back = nullptr;
    // The two background pictures are told apart by their textures, which come from the cache and
    // so are the same objects the sprites use.
    for (engine::Node* child : dress->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == wallPicture) wall = sprite;
        if (sprite && sprite->getTexture() == backPicture) back = sprite;
    }
    ASSERT_NE(back, nullptr);
    ASSERT_NE(wall, nullptr);
    // The background (720 x 1400) as on the design area, its rug under her feet.
    EXPECT_NEAR(back->getBoundingBox().getMinY(), -220.f, 0.01f);
    // The picture is 1400 high and centred on the 960 high design area: 480 - 700 = -220 and 480 +
    // 700 = 1180.
    EXPECT_NEAR(back->getBoundingBox().getMaxY(), 1180.f, 0.01f);
    // The wall begins exactly where the background ends, so no gap shows between them, and it
    // reaches at least the top of the screen.
    EXPECT_NEAR(wall->getBoundingBox().getMinY(), 1180.f, 0.01f);
    EXPECT_GE(wall->getBoundingBox().getMaxY(), top);
}

TEST_F(DressTest, NextDrawsTheDressedPrincessIntoTheShowPicture) {
    Dress* dress = showDress();
    const std::string path = _dir.path() + "modelshow111.png";
    // Plain text is no image, so loading the file below succeeds only if the capture has replaced
    // it.
    writeTextFile(path, "an old picture");
    dress->nextAction();
    EXPECT_EQ(UserManager::getInstance()->getModelShowName(), "modelshow111.png");
    engine::Image* picture = engine::Image::create();
    ASSERT_TRUE(picture->initWithFile(path));
    ASSERT_EQ(picture->getWidth(), 640);
    ASSERT_EQ(picture->getHeight(), 960);
    // Design points (y up) to the picture's rows (top row first).
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel, 640 pixels per row, rows counted from the top. Point (325, 760) is
        // row 959 - 760 = 199, which puts it at byte 4 * (199 * 640 + 325) = 510740.
        const unsigned char* p = picture->getData() + 4 * ((959 - y) * 640 + x);
        // Widened to int so that differences can go below zero and a failure prints numbers.
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Allows each channel to be off by 3, which leaves room for rounding on the way through the
    // photo, the canvas and the file.
    auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
        for (size_t i = 0; i < 4; ++i)
            if (std::abs(got[i] - want[i]) > 3) return false;
        return true;
    };
    // The make-up photo on the face, her legs (model picture) and her top, and nothing of
    // the background, the bars or the category list.
    EXPECT_TRUE(near(pixel(325, 760), {0, 255, 0, 255})) << json(pixel(325, 760));
    // Only the alpha is compared here, since the point is that something solid was drawn, whatever
    // its colour.
    EXPECT_EQ(pixel(310, 230)[3], 255) << "a leg of the model";
    EXPECT_EQ(pixel(327, 600)[3], 255) << "the top";
    for (auto [x, y] : {std::pair{5, 5}, {634, 954}, {580, 480}, {60, 900}, {580, 900}, {150, 480}})
        EXPECT_EQ(pixel(x, y)[3], 0) << x << "," << y;

    // A second next while the first waits does nothing; after 0.8 s the show comes.
    const size_t writes = traced("file").size();
    dress->nextAction();
    // A second capture would write the file again and make the trace longer.
    EXPECT_EQ(traced("file").size(), writes);
    // 0.75 s is just short of the wait and the next 0.1 s takes it to 0.85 s, so the two checks
    // enclose the 0.8 s moment.
    seconds(0.75);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    seconds(0.1);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    // The scene gives up its armature file once it is on the way out.
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isArmatureFileLoaded(Dress::kArmatureFile));
    seconds(1.0);
    EXPECT_EQ(runningName(), "ShowModel");
}

TEST_F(DressTest, TheShowFindsTheNewPictureNotACachedOldOne) {
    Dress* dress = showDress();
    const std::string path = _dir.path() + "modelshow111.png";
    dress->nextAction();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Loading the first picture puts it into the cache under the very path that the second capture
    // will use.
    engine::Texture2D* first = cache->addImage(path);
    ASSERT_NE(first, nullptr);
    // The extra hold also keeps the address from being used again, so finding second different
    // from first really means a new texture.
    first->retain();  // as a show scene still on screen would hold it
    Dress* again = showDress();
    again->nextAction();
    // If the old entry stayed, addImage would return it and the show would present the former
    // outfit.
    EXPECT_EQ(cache->getTextureForKey(path), nullptr) << "the old picture left the cache";
    engine::Texture2D* second = cache->addImage(path);
    EXPECT_NE(second, first);
    first->release();
}

TEST_F(DressTest, CaptureTakesTheClothesChosen) {
    Dress* dress = showDress();
    engine::Vector<Clothes*> rows = DataManager::getInstance()->queryClothes("select * from dress");
    // The item chosen below counts for whichever row is set here, so the gown category goes in
    // first.
    for (Clothes* c : rows)
        if (c->getIid() == Dress::kDressId) UserManager::getInstance()->setClothes(c);
    dress->iconLayerBack(0);  // a long gown, to her ankles
    dress->nextAction();
    engine::Image* picture = engine::Image::create();
    ASSERT_TRUE(picture->initWithFile(_dir.path() + "modelshow111.png"));
    // Beside her knee, where only the gown's skirt reaches.
    const unsigned char* p = picture->getData() + 4 * ((959 - 300) * 640 + 250);
    // A clear pixel at this spot would mean that the picture was drawn without the chosen gown.
    EXPECT_EQ(p[3], 255);
}

TEST_F(DressTest, OnceTheCaptureIsTakenOnlyTheShowFollows) {
    Dress* dress = showDress();
    dress->nextAction();
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition()) << "back is ignored while the show waits";
    // A category tapped now would change her after the picture was taken.
    engine::Button* hair = categoryButton(dress, Dress::kTagCategoryBase);
    tap(worldCentre(hair));
    EXPECT_EQ(dress->getChildByTag(IconLayer::kChooserTag), nullptr);
    // First the 0.8 s wait runs out, then the change of scene takes its own time; ShowModel runs
    // only after both.
    seconds(0.85);
    seconds(1.0);
    EXPECT_EQ(runningName(), "ShowModel");
}

TEST_F(DressTest, TheStripRingsWhatSheWearsOneCategoryAtATimeAndBackPutsItAway) {
    UserManager::getInstance()->setModelid(3);
    Dress* dress = showDress();
    // Looks the strip up anew at every use, because it is taken away and replaced during the test
    // and a kept pointer would go stale.
    auto strip = [&] { return dynamic_cast<IconLayer*>(dress->getChildByTag(IconLayer::kChooserTag)); };
    tap(worldCentre(categoryButton(dress, Dress::kTagCategoryBase)));
    ASSERT_NE(strip(), nullptr);
    // Model 3 starts with hair number 3 - 1 = 2, and the strip must ring that item although nobody
    // chose it.
    EXPECT_EQ(strip()->getChosen(), 2) << "her own hair";
    tap(worldCentre(categoryButton(dress, Dress::kTagCategoryBase + 1)));
    frames(1);
    int strips = 0;
    // Counted by hand, because getChildByTag returns a single node and would not reveal a second
    // strip.
    for (engine::Node* child : dress->getChildren()) strips += child->getTag() == IconLayer::kChooserTag;
    EXPECT_EQ(strips, 1) << "the crowns replace the hair";
    EXPECT_EQ(UserManager::getInstance()->getClothes()->getName(), "crown");
    EXPECT_EQ(strip()->getChosen(), -1) << "no crown yet";
    key(engine::EventKeyboard::kKeyBack);
    frames(1);
    EXPECT_EQ(strip(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition()) << "the first back only closes the strip";
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_NE(dynamic_cast<DialogLayer*>(dress->getChildByTag(DialogLayer::kPopupTag)), nullptr)
        << "the next back asks before leaving";
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
}

TEST_F(DressTest, SheSwaysAndBreathesAsAWholeAndStandsStraightForTheShow) {
    Dress* dress = showDress();
    engine::Layer* container = dress->getContainer();
    // Long enough for both movements to have left their starting pose.
    seconds(1.2);
    EXPECT_GT(std::abs(container->getRotation()), 0.2f) << "a sway";
    EXPECT_GT(container->getScaleY(), 1.f) << "a breath";
    EXPECT_LE(std::abs(container->getRotation()), 1.f) << "a small one";
    // About her feet: they stay where they stand.
    const engine::Vec2 feet = container->convertToWorldSpace(engine::Vec2(325.f, 155.f));
    // The point was given in the layer's own space, so it would wander with the tilt and the
    // stretch unless both happen about exactly this spot.
    EXPECT_NEAR(feet.x, 325.f, 0.01f);
    EXPECT_NEAR(feet.y, 155.f, 0.01f);
    dress->nextAction();
    // Compared exactly and straight after the call: the pose must be reset before the picture is
    // drawn, not eased back over time.
    EXPECT_EQ(container->getRotation(), 0.f);
    EXPECT_EQ(container->getScaleY(), 1.f);
}

// Back first closes the strip and does nothing else; then it asks, since make-up starts
// anew; a back key on the question cancels it; OK leaves for make-up.
TEST_F(DressTest, BackClosesTheStripThenAsksBeforeMakeUp) {
    Dress* dress = showDress();
    // Some other key must not make the scene leave.
    key(42);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    tap(worldCentre(categoryButton(dress, Dress::kTagCategoryBase)));
    ASSERT_NE(dynamic_cast<IconLayer*>(dress->getChildByTag(IconLayer::kChooserTag)), nullptr);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(dress->getChildByTag(IconLayer::kChooserTag), nullptr);
    EXPECT_EQ(dress->getChildByTag(DialogLayer::kPopupTag), nullptr);
    key(engine::EventKeyboard::kKeyBack);
    auto* question = dynamic_cast<DialogLayer*>(dress->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getDialogType(), DialogLayer::kGoBackQuestion);
    key(engine::EventKeyboard::kKeyBack);
    EXPECT_EQ(dress->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    // A cancelled question leaves the scene in use, so its armature file has to stay loaded.
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isArmatureFileLoaded(Dress::kArmatureFile));
    EXPECT_EQ(runningName(), "Dress");

    key(engine::EventKeyboard::kKeyBack);
    // The first dialog is gone, so the new one is looked up again before it is used.
    question = dynamic_cast<DialogLayer*>(dress->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(question, nullptr);
    // Calls the dialog's handler with its OK button, which stands in for a tap on it.
    question->onAction(question->getButtonMenu()->getChildByTag(DialogLayer::kOkTag));
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isArmatureFileLoaded(Dress::kArmatureFile));
    seconds(1.05);
    EXPECT_EQ(runningName(), "Make");
}

TEST_F(DressTest, ASceneLeftBeforeItsShowReleasesTheCanvas) {
    Dress* dress = showDress();
    dress->nextAction();
    ASSERT_TRUE(dress->isCapturePending());
    // Objects waiting in the pool could still hold the canvas and would spoil the count taken
    // below.
    engine::AutoreleasePool::instance().drain();
    frames(2);  // the next frame is drawn; the one after it reads the picture back
    engine::RenderTexture* canvas = dress->getCanvas();
    ASSERT_NE(canvas, nullptr);
    // The test's own hold keeps the canvas alive after the scene has gone, so that its count can
    // still be read.
    canvas->retain();
    const unsigned held = canvas->getReferenceCount();
    // The scene is replaced while its capture is still pending, before the wait for the show is
    // over.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::AutoreleasePool::instance().drain();
    frames(1);
    // Exactly one hold must disappear, the scene's: with only the scene and the test holding it,
    // the count would go from 2 to 1.
    EXPECT_EQ(canvas->getReferenceCount(), held - 1) << "the destroyed scene let go of its canvas";
    canvas->release();
}

TEST_F(DressTest, ResetGivesTheNewSceneItsOwnMakeUpFace) {
    Dress* first = showDress();
    engine::Sprite* firstFace = first->getMakeupFace();
    ASSERT_NE(firstFace, nullptr);
    first->resetAction();
    // Asked twice on purpose: the second call must not put another dialog over the first, which
    // the count below confirms.
    first->resetAction();
    auto* dialog = dynamic_cast<DialogLayer*>(first->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), 3);
    int dialogs = 0;
    for (engine::Node* child : first->getChildren()) dialogs += child->getTag() == DialogLayer::kPopupTag;
    EXPECT_EQ(dialogs, 1);
    // Answers OK for dialog type 3, the type the dialog reported above.
    first->dialogOk(3);
    seconds(1.05);
    ASSERT_EQ(runningName(), "Dress");
    Dress* second = nullptr;
    // The new layer is reached through the running scene and recognised by its type.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* d = dynamic_cast<Dress*>(child)) second = d;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_NE(second->getMakeupFace(), nullptr);
    EXPECT_EQ(second->getMakeupFace()->getParent(), second->getContainer());
    // firstFace is compared as an address and not followed, since the scene that owned it has been
    // replaced.
    EXPECT_NE(second->getMakeupFace(), firstFace);
    ASSERT_NE(second->getMakeupFace()->getTexture(), nullptr);
    // The old scene's departure must not take away the armature file that the new one is using.
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isArmatureFileLoaded(Dress::kArmatureFile));
}

// The photo is shown at a fraction of its size: fine detail averages out instead of
// breaking into jagged samples. Photographed stripes one pixel wide come out an even grey.
TEST_F(DressTest, TheSmallMakeUpPhotoIsSmooth) {
    engine::RenderTexture* stripes = engine::RenderTexture::create(640, 960);
    ASSERT_NE(stripes, nullptr);
    std::vector<unsigned char> pixels(640 * 960 * 4);
    for (size_t i = 0; i < 640 * 960; ++i) {
        // The column number decides: even columns are black and odd ones white in every row, so
        // the stripes run upright.
        const unsigned char v = (i % 640) % 2 ? 255 : 0;
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = v;
        pixels[i * 4 + 3] = 255;
    }
    // The pixels go in before the scene is shown, because the face is made from the photo at that
    // time.
    ASSERT_TRUE(stripes->getSprite()->getTexture()->replacePixels(pixels.data()));
    UserManager::getInstance()->setMakeTexture(stripes);
    Dress* dress = showDress();
    engine::Sprite* face = dress->getMakeupFace();
    ASSERT_NE(face, nullptr);

    // The face is drawn alone on an empty canvas, with the scene's scale and flip, so neither the
    // model picture below it nor the armature above it can affect the pixels measured.
    engine::Sprite* copy = engine::Sprite::createWithTexture(face->getTexture());
    copy->setFlippedY(face->isFlippedY());
    copy->setScale(face->getScaleX());
    copy->setPosition(320.f, 480.f);
    engine::RenderTexture* look = engine::RenderTexture::create(640, 960);
    ASSERT_NE(look, nullptr);
    look->begin();
    copy->visit();
    look->end();
    engine::Image* image = look->newImage();
    ASSERT_NE(image, nullptr);
    int lowest = 255, highest = 0;
    // At 0.28 the photo is about 179 wide and, centred on 320, reaches from about 230 to 410;
    // columns 260 to 379 stay clear of its edges.
    for (int x = 260; x < 380; ++x) {
        // Reads the first channel of the middle row; one is enough, because the stripes are grey
        // in all three.
        const int v = image->getData()[4 * (480 * 640 + x)];
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Untouched stripes would span the full 255. Well averaged ones lie close to the middle grey,
    // and 40 leaves room for a slight ripple.
    EXPECT_LT(highest - lowest, 40) << "from " << lowest << " to " << highest;
}

TEST_F(DressTest, WithoutAMakeUpPhotoSheKeepsHerPlainFace) {
    UserManager::getInstance()->setMakeTexture(nullptr);
    Dress* dress = showDress();
    EXPECT_EQ(dress->getMakeupFace(), nullptr);
    // What remains is the model picture and the armature.
    EXPECT_EQ(dress->getContainer()->getChildrenCount(), 2u);
}

TEST_F(DressTest, AShowPictureThatCannotBeWrittenStillLeadsToTheShow) {
    Dress* dress = showDress();
    // A folder with something in it where the picture should go: neither removing it nor
    // renaming a new file over it works, for any user.
    const std::string path = _dir.path() + "modelshow111.png";
    std::filesystem::create_directory(path);
    writeTextFile(path + "/keep", "x");
    dress->nextAction();
    seconds(0.85);
    seconds(1.0);
    EXPECT_EQ(runningName(), "ShowModel");
    bool logged = false;
    // Other messages may be logged as well, so one matching line anywhere is enough.
    for (const json& line : traced("log"))
        logged = logged || line["message"].get<std::string>().find(
                               "DRESS: modelshow111.png was not written") != std::string::npos;
    EXPECT_TRUE(logged);
    std::vector<std::string> pictures;
    // Any leftover whose name begins like the picture's would be listed too; the single entry
    // expected is the folder made above.
    for (const auto& entry : std::filesystem::directory_iterator(_dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("modelshow111", 0) == 0) pictures.push_back(name);
    }
    EXPECT_EQ(pictures, std::vector<std::string>{"modelshow111.png"}) << "no temporary file stays";
}

// A table whose rows do not come in id order (its ids are plain columns, not row keys):
// the model row, which gets no button, first.
class DressRowOrderTest : public SceneTest {
protected:
    // Builds a database of its own from SQL text, and does so before opening it, so the order of
    // the rows is known.
    void SetUp() override {
        SceneTest::SetUp();
        const std::string sql = _dir.path() + "rows.sql";
        writeTextFile(sql,
                      "CREATE TABLE dress (id INT, name TEXT, ishide INT, iconcount INT);"
                      "INSERT INTO dress VALUES (10, 'model', 1, 0), (7, 'top', 0, 8), (2, 'crown', 1, 8);");
        ASSERT_TRUE(buildDatabase(sql, _dir.path() + "dress.db"));
        ASSERT_TRUE(DbConn::getInstance()->open(_dir.path() + "dress.db"));
    }
    // Clears the chosen row and closes the database last, so that the next fixture can open its
    // own.
    void TearDown() override {
        UserManager::getInstance()->setClothes(nullptr);
        SceneTest::TearDown();
        DbConn::getInstance()->closeDB();
    }
};

TEST_F(DressRowOrderTest, ButtonsFindTheirRowWhateverTheOrder) {
    Dress* dress = show(Dress::create());
    frames(1);
    ASSERT_EQ(dress->getCategoryList()->getItems().size(), 2u);
    // Tags count the rows that get a button, not all rows: the model row is passed over, so 100 is
    // top, the second row, and 101 is crown, the third. Neither the ids 7 and 2 nor the plain row
    // numbers would lead there.
    ASSERT_NE(dress->categoryForTag(100), nullptr);
    EXPECT_EQ(dress->categoryForTag(100)->getName(), "top");
    EXPECT_EQ(dress->categoryForTag(101)->getName(), "crown");
    // Two buttons use up tags 100 and 101, so the next tag has no row.
    EXPECT_EQ(dress->categoryForTag(102), nullptr);

    // Two buttons fit the view: up and down have nowhere to scroll.
    engine::ListView* list = dress->getCategoryList();
    const engine::Vec2 before = list->getInnerContainerPosition();
    for (int tag : {Dress::kTagUp, Dress::kTagDown}) {
        engine::Node* arrow = dress->getChildByTag(tag);
        tap(arrow->convertToWorldSpace(
            engine::Vec2(arrow->getContentSize().width / 2.f, arrow->getContentSize().height / 2.f)));
        seconds(1.1);
        // Compared exactly, since the list must not move at all.
        EXPECT_EQ(list->getInnerContainerPosition(), before);
    }
}

}  // namespace
