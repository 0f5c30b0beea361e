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
#include "base/EventKeyboard.h"
#include "nodes/Sprite.h"
#include "renderer/TextureCache.h"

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

TEST_F(AlbumSceneTest, FarPagesGetTheirPicturesAsTheViewComesNear) {
    addPhotos({1, 2, 3, 4, 5, 6, 7, 8});
    AlbumScene* album = openAlbum();
    EXPECT_EQ(pages(album),
              (std::vector<PageContent>{{{8, 7}, {8, 7}}, {{6, 5}, {6, 5}}, {{4, 3}, {}}, {{2, 1}, {}}}));
    album->getPageView()->scrollToPage(2, 0.1f);
    seconds(0.3);
    EXPECT_EQ(pages(album), (std::vector<PageContent>{
                                {{8, 7}, {8, 7}}, {{6, 5}, {6, 5}}, {{4, 3}, {4, 3}}, {{2, 1}, {2, 1}}}));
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

TEST_F(AlbumSceneTest, TheFileTheRowNamesIsTheOneDeleted) {
    ASSERT_TRUE(writePicture(writable("portrait.png"), 64, 96, engine::Color4B(200, 40, 40, 255)));
    ASSERT_TRUE(writePicture(writable("pp3.png"), 64, 96, engine::Color4B(40, 40, 200, 255)));
    addPhotoRow(3, "portrait.png");
    AlbumScene* album = openAlbum();
    EXPECT_EQ(pages(album), (std::vector<PageContent>{{{3}, {3}}}));
    deleteAt(kLeftSlot);
    EXPECT_TRUE(photoRows().empty());
    EXPECT_FALSE(std::filesystem::exists(writable("portrait.png")));
    EXPECT_TRUE(std::filesystem::exists(writable("pp3.png"))) << "a file no row named was deleted";
}

TEST_F(AlbumSceneTest, RowsWhosePictureCannotBeShownKeepAnEmptyFrameAndCanBeDeleted) {
    const std::string outside = _dir.path() + "outside/keep.png";
    writeTextFile(outside, "not an album picture");
    const struct {
        const char* name;
        const char* picture;
    } cases[] = {
        {"missing file", "pp4.png"},
        {"undecodable file", "broken.png"},
        {"name outside the album", "../outside/keep.png"},
    };
    writeTextFile(writable("broken.png"), "not a png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addPhotoRow(4, c.picture);
        AlbumScene* album = openAlbum();
        EXPECT_EQ(pages(album), (std::vector<PageContent>{{{4}, {}}}));
        deleteAt(kLeftSlot);
        EXPECT_TRUE(photoRows().empty());
        EXPECT_EQ(album->getPageCount(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(writable("broken.png")));
    EXPECT_TRUE(std::filesystem::exists(outside)) << "a row reached outside the writable directory";
}

TEST_F(AlbumSceneTest, APictureThatCannotBeRemovedKeepsItsRow) {
    // A folder under the picture's name cannot be unlinked, not even by root.
    std::filesystem::create_directories(writable("pp6.png/inside"));
    addPhotoRow(6, "pp6.png");
    EXPECT_FALSE(DressPhotoStore::removePhoto(6));
    EXPECT_EQ(photoRows(), (std::vector<std::pair<int, std::string>>{{6, "pp6.png"}}));
    std::filesystem::remove_all(writable("pp6.png"));
    EXPECT_TRUE(DressPhotoStore::removePhoto(6));
    EXPECT_TRUE(photoRows().empty());
    EXPECT_FALSE(DressPhotoStore::removePhoto(6)) << "a photo was deleted twice";
}

TEST_F(AlbumSceneTest, AnAddedPhotoTakesTheNextIdAndItsPicture) {
    addPhotos({2});
    engine::Image* picture = engine::Image::create();
    const std::vector<unsigned char> pixels(16 * 24 * 4, 255);
    ASSERT_TRUE(picture->initWithRawData(pixels.data(), 16, 24, false));
    EXPECT_EQ(DressPhotoStore::addPhoto(picture), 3);
    EXPECT_EQ(photoRows().front(), (std::pair<int, std::string>{3, "pp3.png"}));
    EXPECT_TRUE(std::filesystem::exists(writable("pp3.png")));
    EXPECT_EQ(DressPhotoStore::addPhoto(nullptr), 0);
    // No table: no row, and no picture left without one.
    DataManager::getInstance()->update("drop table dressphoto");
    EXPECT_EQ(DressPhotoStore::addPhoto(picture), 0);
    EXPECT_FALSE(std::filesystem::exists(writable("pp1.png")));
}

TEST_F(AlbumSceneTest, PagesTurnWithTheDotsAndTheBackKeyLeavesForTheSpa) {
    addPhotos({1, 2, 3});
    AlbumScene* album = openAlbum();
    drag(320.f, 480.f, 20.f, 480.f);
    EXPECT_EQ(album->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(album->getDots()->getCurrentPage(), 2);
    key(engine::EventKeyboard::kKeyBack);
    seconds(1.1);
    EXPECT_EQ(runningName(), "Spa");
}

TEST_F(AlbumSceneTest, HomeAsksFirst) {
    AlbumScene* album = openAlbum();
    tap(65.f, 900.f);
    auto* dialog = dynamic_cast<DialogLayer*>(album->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), 2);
}

}  // namespace
