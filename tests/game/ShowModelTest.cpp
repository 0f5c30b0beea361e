#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Layer/DialogLayer.h"
#include "PhotoFixture.h"
#include "Scene/AlbumScene.h"
#include "Scene/ShowModel.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/TextureCache.h"
#include "platform/AlumnAdapter.h"

namespace {

using nlohmann::json;

const engine::Vec2 kBack(65.f, 900.f);
const engine::Vec2 kHome(128.f, 101.f);
const engine::Vec2 kMore(320.f, 101.f);
const engine::Vec2 kPhoto(512.f, 101.f);
const engine::Vec2 kAlbum(575.f, 900.f);
const engine::Vec2 kOk(320.f, 250.f + 172.5f);
const engine::Vec2 kCancel(320.f, 250.f + 72.5f);
// The dressed character: an opaque block in the middle of a transparent capture.
const engine::Color4B kCharacterColour(40, 190, 70, 255);
constexpr int kCaptureMargin = 300;

class ShowModelTest : public PhotoTest {
protected:
    void SetUp() override {
        PhotoTest::SetUp();
        // The stage's hearts and sparkles drift where the random source sends them, and a
        // photo's pixels are read: the same drift on every run.
        engine::Random::seed(20261225);
        ASSERT_TRUE(writePicture(writable("modelshow111.png"), 640, 960, kCharacterColour, kCaptureMargin));
        UserManager::getInstance()->setModelShowName("modelshow111.png");
    }

    // The scene on screen, its character's entrance over.
    ShowModel* showStage() {
        ShowModel* stage = show(ShowModel::create());
        seconds(0.7);
        return stage;
    }

    // Taps the photo button and lets the export run: the camera's wait, and the photo's
    // files once the writer has them.
    void takePhoto() {
        tap(kPhoto);
        seconds(0.2);
        engine::PictureWriter::instance().waitForAll();
    }

    std::vector<std::string> alerts() const {
        std::vector<std::string> messages;
        for (const json& call : traced("platform"))
            if (call["call"] == "alert") messages.push_back(call["message"]);
        return messages;
    }
    std::vector<std::string> galleryRefreshes() const {
        std::vector<std::string> paths;
        for (const json& call : traced("platform"))
            if (call["call"] == "refreshDCIM") paths.push_back(call["path"]);
        return paths;
    }
};

TEST_F(ShowModelTest, PutsTheDressedCharacterOnTheStageUnderItsButtons) {
    ShowModel* stage = showStage();
    ASSERT_NE(stage->getCharacter(), nullptr);
    // She stands on her feet at (320, 155); the picture's middle is the screen's.
    EXPECT_EQ(stage->getCharacter()->getPosition(), engine::Vec2(320.f, 155.f));
    const engine::Size size = stage->getCharacter()->getContentSize();
    const engine::Vec2 middle =
        stage->getCharacter()->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    EXPECT_NEAR(middle.x, 320.f, 6.f) << "she sways a little about her feet";
    EXPECT_NEAR(middle.y, 480.f, 1.f);
    EXPECT_EQ(stage->getCharacter()->getOpacity(), 255);
    EXPECT_EQ(stage->getChildByTag(ShowModel::kTagCharacter),
              static_cast<engine::Node*>(stage->getCharacter()));
    for (int tag :
         {ParentScene::kTagBack, ParentScene::kTagHome, ParentScene::kTagSave, ParentScene::kTagAlbum}) {
        engine::Node* button = stage->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_GT(button->getLocalZOrder(), stage->getCharacter()->getLocalZOrder()) << tag;
    }
    EXPECT_EQ(traced("music").back(), json({{"file", "share.mp3"}, {"loop", true}}));
}

// The dressed picture is the whole dress-up screen, so on a phone taller than the design area
// her feet lie the design area's offset above its bottom: there she stands on the stage.
TEST_F(ShowModelTest, OnATallPhoneHerFeetStandWhereTheyStoodInDressUp) {
    for (const engine::Size frame : {engine::Size(720.f, 1600.f), engine::Size(640.f, 960.f)}) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        ZRVisibleRect::setupVisibleRect(frame, engine::Size(640.f, 960.f));
        const engine::Size real = ZRVisibleRect::getRealDesignSize();
        ASSERT_TRUE(writePicture(writable("modelshow111.png"), static_cast<int>(real.width),
                                 static_cast<int>(real.height), kCharacterColour, kCaptureMargin));
        engine::TextureCache::getInstance()->removeTextureForKey(writable("modelshow111.png"));
        ShowModel* stage = showStage();
        ASSERT_NE(stage->getCharacter(), nullptr);
        const engine::Vec2 feet = ZRVisibleRect::getPosition(320.f, 155.f);
        const engine::Vec2 onStage = stage->getCharacter()->convertToWorldSpace(feet);
        EXPECT_NEAR(onStage.x, feet.x, 1.f);
        EXPECT_NEAR(onStage.y, feet.y, 1.f);
    }
}

// Her lips part in her own smile over her lips when she comes on and with each photo's light
// show, each time for a moment.
TEST_F(ShowModelTest, SheSmilesWhenSheComesOnAndWithEachPhoto) {
    UserManager::getInstance()->setModelid(2);
    ShowModel* stage = show(ShowModel::create());
    ASSERT_NE(stage->getCharacter(), nullptr);
    auto* smile = dynamic_cast<engine::Sprite*>(stage->getCharacter()->getChildByTag(ShowModel::kTagSmile));
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->getTexture(), engine::TextureCache::getInstance()->addImage("show/smile_2.png"));
    EXPECT_EQ(smile->getPosition(), engine::Vec2(324.f, 709.f));
    EXPECT_EQ(smile->getOpacity(), 0) << "not before she is on the stage";
    seconds(1.0);
    EXPECT_EQ(smile->getOpacity(), 255);
    seconds(3.0);
    EXPECT_EQ(smile->getOpacity(), 0);
    takePhoto();
    seconds(0.3);
    EXPECT_EQ(smile->getOpacity(), 255);
    seconds(3.0);
    EXPECT_EQ(smile->getOpacity(), 0);
}

TEST_F(ShowModelTest, ExportWritesADecodableJpegNamedByTheMillisecondIntoTheGallery) {
    ShowModel* stage = showStage();
    int ended = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &ended, [&ended](engine::Ref*) { ++ended; }, ShowModel::kSaveImageEnd);
    const int64_t before = AlumnAdapter::currentTimeMillis();
    takePhoto();
    const int64_t after = AlumnAdapter::currentTimeMillis();
    engine::NotificationCenter::getInstance()->removeAllObservers(&ended);

    const std::vector<std::string> files = filesIn(galleryDir());
    ASSERT_EQ(files.size(), 1u);
    std::smatch stamp;
    ASSERT_TRUE(std::regex_match(files[0], stamp, std::regex("([0-9]{13})\\.jpg"))) << files[0];
    const int64_t millis = std::stoll(stamp[1]);
    EXPECT_GE(millis, before);
    EXPECT_LE(millis, after);

    engine::Image* photo = engine::Image::create();
    ASSERT_TRUE(photo->initWithFile(galleryDir() + files[0]));
    ASSERT_EQ(photo->getWidth(), 640);
    ASSERT_EQ(photo->getHeight(), 960);
    EXPECT_TRUE(near(pixelAt(*photo, 320, 480), kCharacterColour, 12));
    // Where the buttons stand the photo shows the stage: the background picture is
    // drawn unscaled, centred (720 x 1400 over 640 x 960).
    engine::Image* stageBg = engine::Image::create();
    ASSERT_TRUE(stageBg->initWithFile("bg/bg_show.jpg"));
    for (const engine::Vec2& button : {kHome, kMore, kPhoto}) {
        const int x = static_cast<int>(button.x), y = 960 - static_cast<int>(button.y);
        EXPECT_TRUE(near(pixelAt(*photo, x, y), pixelAt(*stageBg, x + 40, y + 220), 14))
            << "a button shows in the photo at " << button.x << "," << button.y;
    }

    EXPECT_EQ(alerts(), std::vector<std::string>{AlumnAdapter::kSavedMessage});
    EXPECT_EQ(galleryRefreshes(), std::vector<std::string>{galleryDir() + files[0]});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(stage->getCanvas(), nullptr) << "the capture canvas outlives its export";
    EXPECT_EQ(stage->getImage(), nullptr);
    for (int tag : {ParentScene::kTagBack, ParentScene::kTagHome, ParentScene::kTagSave})
        EXPECT_TRUE(stage->getChildByTag(tag)->isVisible()) << tag;
}

// The photo is encoded off the frames: the player is told only once both its files are
// known, and the camera waits for that; an album opened meanwhile lists the photo.
TEST_F(ShowModelTest, ThePlayerIsToldOnceThePhotoIsWrittenAndTheAlbumWaitsForIt) {
    ShowModel* stage = showStage();
    tap(kPhoto);
    for (int f = 0; f < 60 && !stage->getImage(); ++f) frames(1);
    ASSERT_NE(stage->getImage(), nullptr) << "the photo was never read back";
    EXPECT_TRUE(alerts().empty()) << "told before its files were written";
    // The camera waits: no second photo, and no second flash.
    const auto bursts = [stage] {
        int n = 0;
        for (engine::Node* child : stage->getChildren()) n += child->getTag() == ShowModel::kTagLightShow;
        return n;
    };
    const int shown = bursts();
    stage->enableMenu();
    stage->saveAction();
    EXPECT_EQ(bursts(), shown);

    AlbumScene* album = AlbumScene::create();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getPageCount(), 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{AlumnAdapter::kSavedMessage});
    EXPECT_EQ(stage->getImage(), nullptr);
    seconds(0.2);
    engine::PictureWriter::instance().waitForAll();
    EXPECT_EQ(filesIn(galleryDir()).size(), 1u);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(ShowModelTest, APhotoSetsOffALightShowThatThePhotoLeavesOut) {
    ShowModel* stage = showStage();
    auto bursts = [&] {
        int n = 0;
        for (engine::Node* child : stage->getChildren()) n += child->getTag() == ShowModel::kTagLightShow;
        return n;
    };
    EXPECT_EQ(bursts(), 0);
    takePhoto();
    EXPECT_EQ(bursts(), 3);
    seconds(10.0);  // the last hearts take nine seconds to fall
    EXPECT_EQ(bursts(), 0) << "the bursts end and go";
}

TEST_F(ShowModelTest, ASavedPhotoJoinsTheAlbumWithItsPicture) {
    showStage();
    takePhoto();
    ASSERT_EQ(photoRows(), (std::vector<std::pair<int, std::string>>{{1, "pp1.png"}}));
    engine::Image* copy = engine::Image::create();
    ASSERT_TRUE(copy->initWithFile(writable("pp1.png")));
    EXPECT_EQ(copy->getWidth(), 640);
    EXPECT_EQ(copy->getHeight(), 960);
    EXPECT_TRUE(near(pixelAt(*copy, 320, 480), kCharacterColour, 2));
}

// Each photo is heard as a camera's shutter, a tap the lock turns away is not.
TEST_F(ShowModelTest, OnePhotoPerSecondEachInItsOwnFile) {
    showStage();
    const auto shutters = [&] {
        const std::vector<std::string> played = soundsPlayed();
        return std::count(played.begin(), played.end(), std::string("camera_shutter.mp3"));
    };
    tap(kPhoto);
    seconds(0.3);
    tap(kPhoto);  // within the second the first capture locks
    seconds(0.3);
    engine::PictureWriter::instance().waitForAll();
    EXPECT_EQ(filesIn(galleryDir()).size(), 1u);
    EXPECT_EQ(shutters(), 1);
    seconds(0.5);
    takePhoto();
    EXPECT_EQ(shutters(), 2);
    const std::vector<std::string> files = filesIn(galleryDir());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(galleryRefreshes().size(), 2u);
    EXPECT_EQ(photoRows(), (std::vector<std::pair<int, std::string>>{{2, "pp2.png"}, {1, "pp1.png"}}));
}

// The gallery cannot take the photo but the game's own folder can: the album still gets it,
// and the alert names the folder that could not be written.
TEST_F(ShowModelTest, AFailedExportSaysWhereAndTheAlbumStillGetsThePhoto) {
    // A regular file where the pictures folder should be: nothing can be made under it.
    writeTextFile(_dir.path() + "blocker", "x");
    engine::FileUtils::getInstance()->setPicturesPath(_dir.path() + "blocker/pictures/");
    ShowModel* stage = showStage();
    takePhoto();

    EXPECT_EQ(alerts(), std::vector<std::string>{"Your image could not be saved to " + _dir.path() +
                                                 "blocker/pictures/Lumora, but it is in the game's album."});
    EXPECT_TRUE(galleryRefreshes().empty()) << "the gallery was told of a file that is not there";
    EXPECT_EQ(photoRows(), (std::vector<std::pair<int, std::string>>{{1, "pp1.png"}}));
    EXPECT_TRUE(std::filesystem::exists(writable("pp1.png")));
    bool logged = false;
    for (const json& line : traced("log"))
        logged = logged || line["message"].get<std::string>().find("ALBUM:") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(stage->getCanvas(), nullptr);

    seconds(1.0);
    tap(kBack);
    auto* dialog = dynamic_cast<DialogLayer*>(stage->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr) << "the stage stopped answering after the failure";
    EXPECT_EQ(dialog->getDialogType(), ShowModel::kBackQuestion);
}

TEST_F(ShowModelTest, WithoutTheCharacterPictureTheStageStaysEmptyAndStillExports) {
    std::filesystem::remove(writable("modelshow111.png"));
    ShowModel* stage = showStage();
    EXPECT_EQ(stage->getCharacter(), nullptr);
    takePhoto();
    EXPECT_EQ(filesIn(galleryDir()).size(), 1u);
}

TEST_F(ShowModelTest, BackAsksFirstAndCancelKeepsTheStageListening) {
    ShowModel* stage = showStage();
    key(engine::EventKeyboard::kKeyBack);
    ASSERT_NE(stage->getChildByTag(DialogLayer::kPopupTag), nullptr);
    tap(kCancel);
    EXPECT_EQ(stage->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(stage, ShowModel::kSaveImageEnd));
    EXPECT_EQ(runningName(), "ShowModel");

    seconds(1.0);
    tap(kBack);
    tap(kOk);
    seconds(1.1);
    EXPECT_EQ(runningName(), "Dress");
}

TEST_F(ShowModelTest, LeavingTheScreenStopsTheObserverWhicheverWayItLeaves) {
    const struct {
        const char* name;
        std::vector<engine::Vec2> taps;
        const char* next;
    } cases[] = {
        {"home", {kHome, kOk}, "Home"},
        {"album", {kAlbum}, "AlbumScene"},
        {"back", {kBack, kOk}, "Dress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowModel* stage = showStage();
        stage->retain();
        for (const engine::Vec2& point : c.taps) tap(point);
        seconds(1.1);
        EXPECT_EQ(runningName(), c.next);
        EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(stage, ShowModel::kSaveImageEnd));
        stage->release();
    }
}

// The message after a photo stands clear of the stage's buttons, the long one included.
TEST_F(ShowModelTest, TheMessageLeavesTheButtonsClear) {
    SystemFunctionManager::getInstance()->setHost(std::make_unique<CatalogueHost>());
    writeTextFile(_dir.path() + "blocker", "x");
    for (const char* pictures : {"", "blocker/pictures/"}) {
        SCOPED_TRACE(pictures);
        if (*pictures) engine::FileUtils::getInstance()->setPicturesPath(_dir.path() + pictures);
        ShowModel* stage = showStage();
        takePhoto();
        engine::Node* toast = stage->getParent()->getChildByName("Toast");
        ASSERT_NE(toast, nullptr);
        ASSERT_FALSE(toast->getChildren().empty());
        const engine::Rect strip = toast->getChildren().at(0)->getBoundingBox();
        for (int tag : {ParentScene::kTagHome, ParentScene::kTagMore, ParentScene::kTagSave}) {
            engine::Node* button = stage->getChildByTag(tag);
            ASSERT_NE(button, nullptr) << tag;
            EXPECT_FALSE(strip.intersectsRect(button->getBoundingBox())) << tag;
        }
    }
}

TEST_F(ShowModelTest, MoreGamesAsksTheHost) {
    SystemFunctionManager::getInstance()->setHost(std::make_unique<CatalogueHost>());
    showStage();
    tap(kMore);
    EXPECT_EQ(traced("platform").back(), json({{"call", "showMoreGame"}}));
}

}  // namespace
