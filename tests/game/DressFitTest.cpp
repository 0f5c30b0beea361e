// Every piece of clothing on every princess, in every combination the dress, top and bottom
// rules allow, drawn as the dress scene draws her: where clothing meets her body no skin or
// background may show, and her made-up face stays in view under every hair and crown.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "Db/DbConn.h"
#include "Scene/Dress.h"
#include "SceneFixture.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace {

constexpr int kItems = 8;

// Rows of the dress design area (y down) with the span of her torso and hips that clothing
// must cover there, a few points inside her outline: her chest under the arms, the waist,
// where a top meets a bottom, and the hips, where the bottom or the skirt must close over her.
struct Span {
    int y, x0, x1;
};
const Span kCovered[] = {{344, 296, 354}, {356, 298, 352}, {368, 300, 350}, {380, 303, 347},
                         {388, 306, 344}, {392, 306, 344}, {396, 306, 344}, {400, 306, 344},
                         {404, 306, 344}, {408, 306, 344}, {412, 306, 344}, {420, 298, 352},
                         {432, 295, 355}, {444, 293, 357}, {456, 294, 356}, {468, 296, 354}};

// Her eyes on the figure (the close-up eyes under the make-up photo's placement).
const std::pair<int, int> kEyes[] = {{301, 205}, {349, 205}};

// The make-up photo as a 640 x 960 canvas that is clear but for a green patch over each
// close-up eye: where it shows on the figure, her make-up shows.
engine::RenderTexture* eyePatchPhoto() {
    engine::RenderTexture* photo = engine::RenderTexture::create(640, 960);
    photo->clear(0.f, 0.f, 0.f, 0.f);
    photo->begin();
    for (float x : {184.f, 356.f}) {
        engine::LayerColor* patch = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 120.f, 80.f);
        patch->setPosition(engine::Vec2(x, 602.f));
        patch->visit();
    }
    photo->end();
    engine::Renderer::getInstance()->flush();
    return photo;
}

class DressFitTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(DbConn::getInstance()->open(std::string(LUMORA_ASSETS) + "/dress.db"));
        UserManager::getInstance()->setMakeTexture(eyePatchPhoto());
        for (Clothes* c : DataManager::getInstance()->queryClothes("select * from dress")) {
            c->retain();
            _rows[c->getName()] = c;
        }
    }

    void TearDown() override {
        for (auto& row : _rows) row.second->release();
        UserManager::getInstance()->setMakeTexture(nullptr);
        UserManager::getInstance()->setClothes(nullptr);
        SceneTest::TearDown();
        DbConn::getInstance()->closeDB();
    }

    Dress* showDress(int model) {
        UserManager::getInstance()->setModelid(model);
        Dress* dress = show(Dress::create());
        frames(1);
        dress->holdStill();
        return dress;
    }

    void choose(Dress* dress, const std::string& category, int item) {
        UserManager::getInstance()->setClothes(_rows.at(category));
        dress->iconLayerBack(item);
    }

    // The container drawn into a fresh canvas, top row first.
    static engine::Image* draw(Dress* dress) {
        engine::RenderTexture* canvas = engine::RenderTexture::create(640, 960);
        canvas->clear(0.f, 0.f, 0.f, 0.f);
        canvas->begin();
        dress->getContainer()->visit();
        canvas->end();
        engine::Renderer::getInstance()->flush();
        return canvas->newImage();
    }

    static void setBoneShown(Dress* dress, const char* name, bool shown) {
        engine::Bone* bone = dress->getArmature()->getBone(name);
        if (bone && bone->getDisplayRenderNode()) bone->getDisplayRenderNode()->setVisible(shown);
    }

    // Only the clothes: without her body, her face, her arms and her hair, every pixel where
    // her body would show through is clear.
    static engine::Image* drawClothesOnly(Dress* dress) {
        engine::Node* model = dress->getContainer()->getChildren().at(0);
        model->setVisible(false);
        dress->getMakeupFace()->setVisible(false);
        setBoneShown(dress, "arms", false);
        setBoneShown(dress, "hair_1", false);
        engine::Image* image = draw(dress);
        model->setVisible(true);
        dress->getMakeupFace()->setVisible(true);
        setBoneShown(dress, "arms", true);
        setBoneShown(dress, "hair_1", true);
        return image;
    }

    static const unsigned char* at(engine::Image* image, int x, int y) {
        return image->getData() + 4 * (y * image->getWidth() + x);
    }

    // The first uncovered point, or "" when clothing covers every one.
    static std::string firstGap(engine::Image* image) {
        for (const Span& span : kCovered)
            for (int x = span.x0; x <= span.x1; ++x)
                if (at(image, x, span.y)[3] < 255)
                    return "(" + std::to_string(x) + ", " + std::to_string(span.y) + ")";
        return "";
    }

    static bool eyesShow(engine::Image* image) {
        for (auto [x, y] : kEyes) {
            const unsigned char* p = at(image, x, y);
            if (p[0] > 60 || p[1] < 200 || p[2] > 60) return false;
        }
        return true;
    }

    std::map<std::string, Clothes*> _rows;
};

TEST_F(DressFitTest, EveryDressCoversHerFromBodiceToSkirt) {
    for (int model = 1; model <= 4; ++model) {
        Dress* dress = showDress(model);
        for (int item = 0; item < kItems; ++item) {
            choose(dress, "dress", item);
            engine::Image* image = drawClothesOnly(dress);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(firstGap(image), "") << "princess " << model << ", dress " << item;
        }
    }
}

TEST_F(DressFitTest, EveryTopMeetsEveryBottom) {
    for (int model = 1; model <= 4; ++model) {
        Dress* dress = showDress(model);
        for (int top = 0; top < kItems; ++top) {
            choose(dress, "top", top);
            for (int bottom = 0; bottom < kItems; ++bottom) {
                choose(dress, "bottom", bottom);
                EXPECT_EQ(firstGap(drawClothesOnly(dress)), "")
                    << "princess " << model << ", top " << top << ", bottom " << bottom;
            }
        }
    }
}

TEST_F(DressFitTest, HerMadeUpEyesShowUnderEveryHairAndCrown) {
    for (int model = 1; model <= 4; ++model) {
        Dress* dress = showDress(model);
        for (const char* category : {"hair_1", "crown", "earrings", "necklace"})
            for (int item = 0; item < kItems; ++item) {
                choose(dress, category, item);
                EXPECT_TRUE(eyesShow(draw(dress))) << "princess " << model << ", " << category << " " << item;
            }
    }
}

TEST_F(DressFitTest, NoTwoItemsOfACategoryAreOnePicture) {
    for (const char* category :
         {"hair_1", "crown", "earrings", "necklace", "shoes", "dress", "top", "bottom", "bag"}) {
        std::vector<std::vector<unsigned char>> pictures;
        for (int item = 0; item < kItems; ++item) {
            engine::Image* image = engine::Image::create();
            ASSERT_TRUE(image->initWithFile(std::string(LUMORA_ASSETS) + "/sd/dress/" + category + "/" +
                                            std::to_string(item) + ".png"));
            pictures.emplace_back(image->getData(), image->getData() + image->getDataLen());
            for (int other = 0; other < item; ++other)
                EXPECT_NE(pictures[other], pictures[item]) << category << " " << other << " and " << item;
        }
    }
}

}  // namespace
