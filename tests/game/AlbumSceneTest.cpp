#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Db/DressPhotoStore.h"
#include "Layer/DialogLayer.h"
#include "Layer/DotLayer.h"
#include "PhotoFixture.h"
#include "Scene/AlbumScene.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/base/EventKeyboard.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/TextureCache.h"

namespace {

const engine::Vec2 kEdit(575.f, 900.f);
const engine::Vec2 kLeftSlot(213.f, 707.f);
const engine::Vec2 kRightSlot(436.f, 255.f);
const engine::Vec2 kOk(320.f, 250.f + 172.5f);

// What one page shows: the photo ids of its delete buttons, left then right, and the
// ids whose pictures are on it.
struct PageContent {
    std::vector<int> slots;
    std::vector<int> pictures;
    bool operator==(const PageContent& o) const { return slots == o.slots && pictures == o.pictures; }
};

std::ostream& operator<<(std::ostream& out, const PageContent& page) {
    out << "slots";
    for (int id : page.slots) out << " " << id;
    out << " pictures";
    for (int id : page.pictures) out << " " << id;
    return out;
}

// The width of the picture in `path`; 0 when it is not one.
int pictureWidth(const std::string& path) {
    engine::Image* image = engine::Image::create();
    return image->initWithFile(path) ? image->getWidth() : 0;
}

class AlbumSceneTest : public PhotoTest {
protected:
    // Rows with their pictures, each its own colour.
    void addPhotos(const std::vector<int>& ids) {
        for (int id : ids) {
            const std::string name = "pp" + std::to_string(id) + ".png";
            ASSERT_TRUE(writePicture(writable(name), 64, 96, engine::Color4B(id * 20, 100, 200, 255)));
            addPhotoRow(id, name);
        }
    }

    AlbumScene* openAlbum() {
        AlbumScene* album = show(AlbumScene::create());
        frames(1);
        return album;
    }

    std::vector<PageContent> pages(AlbumScene* album) const {
        std::map<engine::Texture2D*, int> textures;
        for (const auto& row : photoRows()) {
            if (auto* t = engine::TextureCache::getInstance()->getTextureForKey(writable(row.second)))
                textures[t] = row.first;
        }
        std::vector<PageContent> result;
        for (engine::Widget* page : album->getPageView()->getPages()) {
            PageContent content;
            for (int tag : {AlbumScene::kTagDeleteLeft, AlbumScene::kTagDeleteRight}) {
                if (engine::Node* remove = page->getChildByTag(tag))
                    content.slots.push_back(
                        static_cast<int>(reinterpret_cast<intptr_t>(remove->getUserData())));
            }
            for (engine::Node* child : page->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite && textures.count(sprite->getTexture()))
                    content.pictures.push_back(textures[sprite->getTexture()]);
            }
            result.push_back(content);
        }
        return result;
    }

    static std::vector<bool> deleteButtonsShown(AlbumScene* album) {
        std::vector<bool> shown;
        for (engine::Widget* page : album->getPageView()->getPages())
            for (int tag : {AlbumScene::kTagDeleteLeft, AlbumScene::kTagDeleteRight})
                if (engine::Node* remove = page->getChildByTag(tag)) shown.push_back(remove->isVisible());
        return shown;
    }

    // A finger sliding from one point to another over ten frames, then the snap.
    void drag(float x0, float y0, float x1, float y1) {
        down(x0, y0);
        for (int i = 1; i <= 10; ++i) {
            move(x0 + (x1 - x0) * i / 10.f, y0 + (y1 - y0) * i / 10.f);
            frames(1);
        }
        up(x1, y1);
        seconds(0.5);
    }

    // Edit, the delete button at `slot` on the page shown, OK, and the rebuild.
    void deleteAt(const engine::Vec2& slot, bool enterEdit = true) {
        if (enterEdit) tap(kEdit);
        tap(slot);
        tap(kOk);
        seconds(0.2);
    }
};

TEST_F(AlbumSceneTest, PhotosTwoToAPageNewestFirst) {
    addPhotos({5, 7, 9});
    AlbumScene* album = openAlbum();
    EXPECT_EQ(album->getPageCount(), 2);
    EXPECT_EQ(pages(album), (std::vector<PageContent>{{{9, 7}, {9, 7}}, {{5}, {5}}}));
    EXPECT_EQ(album->getDots()->getDotCount(), 2);
    EXPECT_EQ(album->getDots()->getCurrentPage(), 1);
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(3, false));
    EXPECT_EQ(traced("music").back(), nlohmann::json({{"file", "play_bgm.mp3"}, {"loop", true}}));
}

// Where each photo of the pages stands (its delete button's place, which its frame and
// picture share): a full page keeps its two slots on every screen; a photo alone on its page
// keeps the upper slot on the design area and stands in the middle of a taller screen.
TEST_F(AlbumSceneTest, APhotoAloneOnATallScreenStandsInItsMiddle) {
    const struct {
        const char* name;
        engine::Size frame;
        int photos;
        std::vector<engine::Vec2> places;  // in design points of the centred design area
    } cases[] = {
        {"design, one photo", {640.f, 960.f}, 1, {kLeftSlot}},
        {"design, three photos", {640.f, 960.f}, 3, {kLeftSlot, kRightSlot, kLeftSlot}},
        {"tall phone, one photo", {720.f, 1600.f}, 1, {{320.f, 480.f}}},
        {"tall phone, three photos", {720.f, 1600.f}, 3, {kLeftSlot, kRightSlot, {320.f, 480.f}}},
        {"tablet, one photo", {768.f, 1024.f}, 1, {kLeftSlot}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZRVisibleRect::setupVisibleRect(c.frame, engine::Size(640.f, 960.f));
        std::vector<int> ids;
        for (int i = 1; i <= c.photos; ++i) ids.push_back(i);
        addPhotos(ids);
        AlbumScene* album = openAlbum();
        std::vector<engine::Vec2> places;
        for (int p = 0; p < album->getPageCount(); ++p) {
            album->getPageView()->scrollToPage(p, 0.f);
            seconds(0.1);
            engine::Widget* page = album->getPageView()->getPage(p);
            for (int tag : {AlbumScene::kTagDeleteLeft, AlbumScene::kTagDeleteRight}) {
                engine::Node* remove = page->getChildByTag(tag);
                if (!remove) continue;
                places.push_back(remove->getPosition() - ZRVisibleRect::getDesignOffset());
                // The frame and the picture stand where the delete button does.
                int withIt = 0;
                for (engine::Node* child : page->getChildren())
                    if (child != remove && child->getPosition().distance(remove->getPosition()) < 0.01f)
                        ++withIt;
                EXPECT_EQ(withIt, 2);
            }
        }
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_TRUE(places[i].equals(c.places[i], 0.01f))
                << i << ": " << places[i].x << "," << places[i].y;
        DataManager::getInstance()->remove("delete from dressphoto");
    }
}

// Only the page shown and its neighbours hold photos: a page the view leaves is emptied,
// its pictures out of the cache, and filled again when the view comes back.
TEST_F(AlbumSceneTest, PagesAreFilledAsTheViewComesNearAndEmptiedAsItLeaves) {
    addPhotos({1, 2, 3, 4, 5, 6, 7, 8});
    AlbumScene* album = openAlbum();
    const std::vector<PageContent> nearFirst{{{8, 7}, {8, 7}}, {{6, 5}, {6, 5}}, {{}, {}}, {{}, {}}};
    EXPECT_EQ(pages(album), nearFirst);
    tap(kEdit);
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(4, true));
    album->getPageView()->scrollToPage(2, 0.1f);
    seconds(0.3);
    EXPECT_EQ(pages(album),
              (std::vector<PageContent>{{{}, {}}, {{6, 5}, {6, 5}}, {{4, 3}, {4, 3}}, {{2, 1}, {2, 1}}}));
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(6, true)) << "pages filled later missed edit mode";
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const char* left : {"pp8.png", "pp7.png"})
        EXPECT_EQ(cache->getTextureForKey(writable(left)), nullptr) << left << " stayed in the cache";
    album->getPageView()->scrollToPage(0, 0.1f);
    seconds(0.3);
    EXPECT_EQ(pages(album), nearFirst);
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(4, true));
}

TEST_F(AlbumSceneTest, WithNoPhotosTheDotsShowOnePage) {
    AlbumScene* album = openAlbum();
    EXPECT_EQ(album->getPageCount(), 0);
    EXPECT_TRUE(album->getPageView()->getPages().empty());
    EXPECT_EQ(album->getDots()->getDotCount(), 1);
}

TEST_F(AlbumSceneTest, CropKeepsEveryPhotoInsideItsFrame) {
    const struct {
        float w, h;
        engine::Rect shown;
    } cases[] = {
        {640, 960, {0, 58, 640, 844}},    // a capture of the design screen
        {300, 300, {0, 0, 300, 300}},     // square: whole
        {640, 900, {0, 0, 640, 900}},     // r = 0.29: whole
        {640, 1137, {0, 146, 640, 844}},  // a taller screen: no taller than 640 : 844
        {64, 96, {0, 6, 64, 84}},         // small: never an empty rectangle
    };
    for (const auto& c : cases) {
        const engine::Rect got = AlbumScene::cropFor(engine::Size(c.w, c.h));
        EXPECT_TRUE(got.origin == c.shown.origin && got.size.width == c.shown.size.width &&
                    got.size.height == c.shown.size.height)
            << c.w << " x " << c.h << " gives " << got.origin.x << "," << got.origin.y << " "
            << got.size.width << " x " << got.size.height;
    }
}

TEST_F(AlbumSceneTest, EditShowsAndHidesTheDeleteButtons) {
    addPhotos({5, 7, 9});
    AlbumScene* album = openAlbum();
    tap(kEdit);
    EXPECT_TRUE(album->isEditMode());
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(3, true));
    tap(kEdit);
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(3, false));
}

TEST_F(AlbumSceneTest, DeleteAsksThenRemovesRowAndPictureAndRebuilds) {
    addPhotos({5, 7, 9});
    AlbumScene* album = openAlbum();
    tap(kEdit);
    tap(kRightSlot);
    auto* dialog = dynamic_cast<DialogLayer*>(album->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), AlbumScene::kDeleteQuestion);
    EXPECT_EQ(album->getSelectedPhotoId(), 7);
    tap(kOk);
    seconds(0.2);

    EXPECT_EQ(photoRows(), (std::vector<std::pair<int, std::string>>{{9, "pp9.png"}, {5, "pp5.png"}}));
    EXPECT_FALSE(std::filesystem::exists(writable("pp7.png")));
    EXPECT_TRUE(std::filesystem::exists(writable("pp9.png")));
    EXPECT_EQ(pages(album), (std::vector<PageContent>{{{9, 5}, {9, 5}}}));
    EXPECT_EQ(deleteButtonsShown(album), std::vector<bool>(2, true)) << "edit mode ended with the delete";
    EXPECT_EQ(album->getDots()->getDotCount(), 1);
}

TEST_F(AlbumSceneTest, DeletingTheOnlyPhotoOfTheLastPageLandsOnTheNewLastPage) {
    addPhotos({1, 2, 3, 4, 5});
    AlbumScene* album = openAlbum();
    album->getPageView()->scrollToPage(2, 0.1f);
    seconds(0.3);
    EXPECT_EQ(album->getDots()->getCurrentPage(), 3);
    deleteAt(kLeftSlot);
    EXPECT_EQ(album->getPageCount(), 2);
    EXPECT_EQ(album->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(album->getDots()->getDotCount(), 2);
    EXPECT_EQ(album->getDots()->getCurrentPage(), 2);
    EXPECT_EQ(pages(album).back(), (PageContent{{3, 2}, {3, 2}})) << "the page shown is not the last one";
}

// A row's name never reaches a file: the album opens and removes only "pp<id>.png".
TEST_F(AlbumSceneTest, OnlyThePictureOfTheAlbumsOwnFormIsOpenedOrRemoved) {
    const std::string outside = _dir.path() + "outside/keep.png";
    std::filesystem::create_directories(_dir.path() + "outside");
    ASSERT_TRUE(writePicture(outside, 64, 96, engine::Color4B(200, 40, 40, 255)));
    ASSERT_TRUE(writePicture(writable("portrait.png"), 64, 96, engine::Color4B(200, 40, 40, 255)));
    ASSERT_TRUE(writePicture(writable("pp4.png"), 64, 96, engine::Color4B(40, 200, 40, 255)));
    writeTextFile(writable("UserDefault.json"), R"({"kIs_Loaded": true})");
    const char* const names[] = {
        "dress.db", "UserDefault.json", "portrait.png", "pp4.png", "../outside/keep.png", "", "pp03.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writePicture(writable("pp3.png"), 64, 96, engine::Color4B(40, 40, 200, 255)));
        addPhotoRow(3, name);
        AlbumScene* album = openAlbum();
        EXPECT_EQ(pages(album), (std::vector<PageContent>{{{3}, {}}})) << "a file the row named was shown";
        deleteAt(kLeftSlot);
        EXPECT_TRUE(photoRows().empty());
        EXPECT_FALSE(std::filesystem::exists(writable("pp3.png"))) << "the photo's own picture stayed";
    }
    for (const std::string& kept : {writable("dress.db"), writable("UserDefault.json"),
                                    writable("portrait.png"), writable("pp4.png"), outside})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept << " was deleted through a row's name";
    EXPECT_EQ(DataManager::getInstance()->count("select count(*) from sqlite_master"), 1)
        << "the database itself was harmed";
}

TEST_F(AlbumSceneTest, RowsWhosePictureCannotBeShownKeepAnEmptyFrameAndCanBeDeleted) {
    const struct {
        const char* name;
        const char* contents;  // null: no file
    } cases[] = {
        {"missing file", nullptr},
        {"undecodable file", "not a png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents) writeTextFile(writable("pp4.png"), c.contents);
        addPhotoRow(4, "pp4.png");
        AlbumScene* album = openAlbum();
        EXPECT_EQ(pages(album), (std::vector<PageContent>{{{4}, {}}}));
        deleteAt(kLeftSlot);
        EXPECT_TRUE(photoRows().empty());
        EXPECT_EQ(album->getPageCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(writable("pp4.png")));
    }
}

// The row's delete is what counts: a picture that cannot go with it is left to the
// sweep at the next launch, which removes pictures without a row and nothing else.
TEST_F(AlbumSceneTest, TheRowGoesFirstAndPicturesWithoutARowAreSwept) {
    // A folder under the picture's name cannot be unlinked, not even by root.
    std::filesystem::create_directories(writable("pp6.png/inside"));
    addPhotoRow(6, "pp6.png");
    EXPECT_TRUE(DressPhotoStore::removePhoto(6));
    EXPECT_TRUE(photoRows().empty());
    EXPECT_FALSE(DressPhotoStore::removePhoto(6)) << "a photo was deleted twice";

    addPhotos({8});
    for (const char* name : {"pp7.png", "pp07.png", "pp7.png.bak", "modelshow111.png", "pp.png"})
        writeTextFile(writable(name), "x");
    EXPECT_EQ(DressPhotoStore::sweepUnlistedPictures(), 1);
    EXPECT_FALSE(std::filesystem::exists(writable("pp7.png")));
    for (const char* name : {"pp8.png", "pp07.png", "pp7.png.bak", "modelshow111.png", "pp.png", "dress.db"})
        EXPECT_TRUE(std::filesystem::exists(writable(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(writable("pp6.png")));

    // With no table to ask, no picture counts as unlisted.
    DataManager::getInstance()->update("drop table dressphoto");
    EXPECT_EQ(DressPhotoStore::sweepUnlistedPictures(), 0);
    EXPECT_TRUE(std::filesystem::exists(writable("pp8.png")));
}

TEST(DressPhotoStoreNames, TheAlbumsOwnFormOnly) {
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"pp1.png", 1},
        {"pp2147483647.png", 2147483647},
        {"pp2147483648.png", 0},
        {"pp0.png", 0},
        {"pp07.png", 0},
        {"pp-7.png", 0},
        {"pp7.png.tmp-abcdef", 0},
        {"pp 7.png", 0},
        {"xpp7.png", 0},
        {"pp.png", 0},
        {"dress.db", 0},
        {"../pp7.png", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DressPhotoStore::photoIdOf(c.name), c.id) << c.name;
    EXPECT_EQ(DressPhotoStore::fileNameFor(12), "pp12.png");
    EXPECT_EQ(DressPhotoStore::fileNameFor(0), "");
    EXPECT_EQ(DressPhotoStore::fileNameFor(-7), "");
}

TEST_F(AlbumSceneTest, AnAddedPhotoTakesAFreeIdAndNeverAnotherPhotosPicture) {
    addPhotos({2});
    engine::Image* picture = engine::Image::create();
    const std::vector<unsigned char> pixels(16 * 24 * 4, 255);
    ASSERT_TRUE(picture->initWithRawData(pixels.data(), 16, 24, false));
    EXPECT_EQ(DressPhotoStore::addPhoto(picture), 3);
    EXPECT_EQ(photoRows().front(), (std::pair<int, std::string>{3, "pp3.png"}));
    EXPECT_EQ(pictureWidth(writable("pp3.png")), 16);

    // A picture left without its row, and a row at the largest id there is.
    writeTextFile(writable("pp4.png"), "left behind");
    addPhotoRow(2147483647, "pp2147483647.png");
    EXPECT_EQ(DressPhotoStore::addPhoto(picture), 5);
    EXPECT_EQ(readTextFile(writable("pp4.png")), "left behind");
    EXPECT_EQ(pictureWidth(writable("pp5.png")), 16);
    EXPECT_EQ(DressPhotoStore::addPhoto(nullptr), 0);

    // No table: no row, and nothing of the attempt left behind.
    DataManager::getInstance()->update("drop table dressphoto");
    const std::vector<std::string> before = filesIn(_dir.path());
    EXPECT_EQ(DressPhotoStore::addPhoto(picture), 0);
    EXPECT_EQ(filesIn(_dir.path()), before);
}

// The album goes back to the show stage it is opened from, by the back key or its own back
// button; a back key while the delete question is open only cancels the question.
TEST_F(AlbumSceneTest, PagesTurnWithTheDotsAndBackReturnsToTheStage) {
    addPhotos({1, 2, 3});
    AlbumScene* album = openAlbum();
    drag(320.f, 480.f, 20.f, 480.f);
    EXPECT_EQ(album->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(album->getDots()->getCurrentPage(), 2);
    key(engine::EventKeyboard::kKeyBack);
    seconds(1.1);
    EXPECT_EQ(runningName(), "ShowModel");

    album = openAlbum();
    DialogLayer::open(album, AlbumScene::kDeleteQuestion, album);
    key(engine::EventKeyboard::kKeyBack);
    seconds(1.1);
    EXPECT_EQ(runningName(), "AlbumScene");
    EXPECT_EQ(album->getChildByTag(DialogLayer::kPopupTag), nullptr);
    tap(475.f, 900.f);
    seconds(1.1);
    EXPECT_EQ(runningName(), "ShowModel");
}

TEST_F(AlbumSceneTest, HomeAsksFirst) {
    AlbumScene* album = openAlbum();
    tap(65.f, 900.f);
    auto* dialog = dynamic_cast<DialogLayer*>(album->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), 2);
}

}  // namespace
