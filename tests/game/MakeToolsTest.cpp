#include <algorithm>
#include <string>

#include "Db/DbConn.h"
#include "Db/ToolBar.h"
#include "Layer/DialogLayer.h"
#include "Layer/DotLayer.h"
#include "Layer/RMPageView.h"
#include "MakeTestKit.h"
#include "Scene/Make.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/ListView.h"

namespace {
constexpr int kLipstick = 1, kBlush = 2, kGlitter = 6, kEyebrow = 8, kSticker = 10;
const engine::Vec2 kNext(580.f, 900.f), kBack(475.f, 900.f);

engine::Texture2D* textureOf(const std::string& path) {
    return engine::TextureCache::getInstance()->addImage(path);
}

engine::Color4B imagePixel(engine::Image* image, const engine::Vec2& world) {
    const int x = static_cast<int>(world.x), row = image->getHeight() - 1 - static_cast<int>(world.y);
    const unsigned char* p = image->getData() + 4 * (static_cast<size_t>(row) * image->getWidth() + x);
    return {p[0], p[1], p[2], p[3]};
}

int channelGap(engine::Color4B a, engine::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
}  // namespace

// Four tools share a page of 640 in cells of 160, three in cells of 213; the dots show the
// pages with the first lit.
TEST_F(MakeTest, ToolPagesShareTheWidthAndDotsFollow) {
    ASSERT_NE(showMake(), nullptr);
    EXPECT_EQ(_make->getPageCount(), 3);
    EXPECT_EQ(_make->getDotLayer()->getDotCount(), 3);
    EXPECT_EQ(_make->getDotLayer()->getCurrentPage(), 1);
    const struct {
        int id;
        float x;
    } cases[] = {{1, 80.f}, {2, 240.f}, {3, 400.f}, {4, 560.f}, {9, 106.f}, {10, 319.f}, {11, 532.f}};
    for (const auto& c : cases) {
        engine::Sprite* button = _make->getToolButton(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->getPosition(), engine::Vec2(c.x, 0.f)) << c.id;
        EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    }
}

// A page number without tools used to divide the page width by zero; it is laid out empty.
TEST_F(MakeTest, PageWithoutToolsStaysEmpty) {
    ASSERT_GE(DbConn::getInstance()->statement("update toolbar set pagenum = 4 where pagenum = 3"), 1);
    ASSERT_NE(showMake(), nullptr);
    EXPECT_EQ(_make->getPageCount(), 4);
    ASSERT_NE(_make->getPageView()->getPageAtIndex(2), nullptr);
    EXPECT_EQ(_make->getPageView()->getPageAtIndex(2)->getChildrenCount(), 0u);
    ASSERT_NE(_make->getToolButton(11), nullptr);
    EXPECT_EQ(_make->getToolButton(11)->getPosition(), engine::Vec2(532.f, 0.f));
}

// Damaged numbers in the tool table are bounded: twenty pages at most, sixty-four colours.
TEST_F(MakeTest, DamagedCountsInTheToolTableAreBounded) {
    ASSERT_GE(DbConn::getInstance()->statement("update toolbar set pagenum = 1000000 where id = 11"), 1);
    ASSERT_GE(DbConn::getInstance()->statement("update toolbar set iconcount = 1000000 where id = 2"), 1);
    ASSERT_NE(showMake(), nullptr);
    EXPECT_EQ(_make->getPageCount(), RMPageView::kMaxPages);
    EXPECT_EQ(_make->getPageView()->getPageCount(), RMPageView::kMaxPages);
    EXPECT_EQ(_make->getDotLayer()->getDotCount(), RMPageView::kMaxPages);
    EXPECT_EQ(_make->getToolButton(11), nullptr);
    pickTool(kBlush);
    EXPECT_EQ(_make->getIconList()->getItems().size(), 64u);
}

// Next and back walk the pages and put the tool down; make-up stays on the face.
TEST_F(MakeTest, PagingPutsTheToolDownAndKeepsTheMakeup) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kBlush);
    strokeTip({170.f, 540.f}, {230.f, 540.f});
    ASSERT_GT(canvasAt("blush", {200.f, 540.f}).a, 0);
    engine::Image* painted = canvasImage("blush");
    ASSERT_NE(painted, nullptr);
    const std::vector<unsigned char> before(painted->getData(), painted->getData() + painted->getDataLen());
    engine::Sprite* button = _make->getToolButton(kBlush);
    EXPECT_EQ(button->getTexture(), textureOf("make/blush_s.png"));

    tap(kNext);
    seconds(1.0);
    EXPECT_EQ(_make->getCurrentPage(), 1);
    EXPECT_EQ(_make->getDotLayer()->getCurrentPage(), 2);
    EXPECT_EQ(_make->getSelectedToolId(), 0);
    EXPECT_EQ(_make->getSelTool(), nullptr);
    EXPECT_EQ(button->getTexture(), textureOf("make/blush_d.png"));
    EXPECT_EQ(_make->getMakeupBox()->getPosition(), engine::Vec2(740.f, 530.f));

    tap(kBack);
    seconds(1.0);
    EXPECT_EQ(_make->getCurrentPage(), 0);
    engine::Image* kept = canvasImage("blush");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(
        std::equal(before.begin(), before.end(), kept->getData(), kept->getData() + kept->getDataLen()));
}

// Re-picking the tool in use only slides the box in, and only for a tool with colours: a
// tool without a colour list empties it and keeps the box out, so no colour of the
// previous tool can be chosen for it.
TEST_F(MakeTest, ToolWithoutColoursNeverShowsTheLastToolsColours) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kBlush);
    EXPECT_EQ(_make->getIconList()->getItems().size(), 8u);
    // Shown, the whole box is on the screen, against its right edge.
    const engine::Rect shown = _make->getMakeupBox()->getBoundingBox();
    EXPECT_LE(shown.getMaxX(), 640.f);
    EXPECT_GE(shown.getMaxX(), 630.f);
    pickColour(2);
    pickTool(kBlush);
    EXPECT_EQ(_make->getSelectedIconIndex(), 2);
    EXPECT_EQ(_make->getMakeupBox()->getBoundingBox().getMaxX(), shown.getMaxX());

    tap(kNext);
    seconds(1.0);
    pickTool(kGlitter);
    EXPECT_TRUE(_make->getIconList()->getItems().empty());
    EXPECT_EQ(_make->getMakeupBox()->getPosition(), engine::Vec2(740.f, 530.f));
    pickTool(kGlitter);
    EXPECT_EQ(_make->getMakeupBox()->getPosition(), engine::Vec2(740.f, 530.f));
    EXPECT_EQ(_make->getCurrentColourPicture(), "make2/glitter/0.png");
}

// A colour index the tool does not have is ignored instead of naming a missing picture.
TEST_F(MakeTest, ColourPastTheToolsColoursIsIgnored) {
    ASSERT_NE(showMake(), nullptr);
    tap(kNext);
    seconds(1.0);
    pickTool(kGlitter);
    engine::Node* stray = engine::Node::create();
    stray->setTag(Make::kIconTagBase + 7);
    _make->onIconClick(stray, engine::Widget::TouchEventType::ENDED);
    EXPECT_EQ(_make->getCurrentColourPicture(), "make2/glitter/0.png");
    EXPECT_EQ(_make->getSelectedIconIndex(), 0);
}

// A swap tool shows the chosen picture on its bone at once.
TEST_F(MakeTest, SwapToolShowsTheChosenPictureOnItsBone) {
    ASSERT_NE(showMake(), nullptr);
    const engine::Vec2 brow(246.f, 712.f);
    const engine::Color4B own = screenAt(brow);
    tap(kNext);
    seconds(1.0);
    pickTool(kEyebrow);
    EXPECT_EQ(_make->getSelTool(), nullptr);
    pickColour(3);
    engine::Bone* bone = _make->getArmature()->getBone("eyebrow");
    auto* display = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getTexture(), textureOf("make2/eyebrow/3.png"));
    // The thick near-black brow instead of her own golden one.
    const engine::Color4B now = screenAt(brow);
    EXPECT_LT(channelGap(now, {42, 28, 35, 255}), 24) << int(now.r) << "," << int(now.g) << "," << int(now.b);
    EXPECT_GT(channelGap(own, now), 80);
}

// A decoration tool keeps one decoration; dragging it moves it, plays the tool's use
// sound and stops it when the finger lifts.
TEST_F(MakeTest, DecorationIsPlacedOnceAndDraggedWithItsSoundStopped) {
    ASSERT_NE(showMake(), nullptr);
    tap(kNext);
    seconds(1.0);
    tap(kNext);
    seconds(1.0);
    pickTool(kSticker);
    pickColour(2);
    pickColour(1);
    int placed = 0;
    engine::Sprite* sticker = nullptr;
    for (engine::Node* child : _make->getModelLayer()->getChildren()) {
        if (child->getTag() != kSticker) continue;
        ++placed;
        sticker = dynamic_cast<engine::Sprite*>(child);
    }
    ASSERT_EQ(placed, 1);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->getTexture(), textureOf("make2/sticker/1.png"));
    EXPECT_EQ(sticker->getPosition(), engine::Vec2(320.f, 600.f));

    down(320.f, 600.f);
    for (int i = 1; i <= 10; ++i) move(320.f + 10.f * i, 600.f + 8.f * i);
    up(420.f, 680.f);
    frames(1);
    EXPECT_EQ(sticker->getPosition(), engine::Vec2(420.f, 680.f));
    EXPECT_EQ(_make->getUseSoundId(), 0u);
    const std::vector<std::string> sounds = soundsPlayed();
    auto started = std::count(sounds.begin(), sounds.end(), "make_use_slide.mp3");
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(traced("sound-stop").empty());
    // Its picture is on screen where it was dropped: the star's yellow.
    const engine::Color4B at = screenAt({420.f, 680.f});
    EXPECT_GT(at.r, 200);
    EXPECT_GT(at.g, 180);
    EXPECT_LT(at.b, 170);
}

// Opaque pixels of picture `path` in the rectangle [x0, x1) x [y0, y1) of its own pixels
// (top row first).
static int inkIn(const std::string& path, int x0, int y0, int x1, int y1) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(path))) return -1;
    int ink = 0;
    for (int y = std::max(0, y0); y < std::min(y1, image->getHeight()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image->getWidth()); ++x)
            ink += image->getData()[4 * (static_cast<size_t>(y) * image->getWidth() + x) + 3] > 128;
    return ink;
}

// Opaque pixels of picture `under` that picture `over` (of the same size) leaves in view;
// -1 when either cannot be read or their sizes differ.
static int inkLeftInView(const std::string& under, const std::string& over) {
    engine::Image* a = engine::Image::create();
    engine::Image* b = engine::Image::create();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!a->initWithFile(files->fullPathForFilename(under)) ||
        !b->initWithFile(files->fullPathForFilename(over)) || a->getWidth() != b->getWidth() ||
        a->getHeight() != b->getHeight())
        return -1;
    int ink = 0;
    for (size_t i = 3; i < static_cast<size_t>(a->getWidth()) * a->getHeight() * 4; i += 4)
        ink += a->getData()[i] > 128 && b->getData()[i] < 128;
    return ink;
}

// Every colour shows on every face: each princess's liners rise above her own lash line,
// which would hide a dark liner, and every lash style drawn for her eyes is at least as
// bold as her own lashes.
TEST_F(MakeTest, EveryLinerAndLashColourShows) {
    for (int model = 1; model <= 4; ++model) {
        const std::string folder = "/" + std::to_string(model) + "/";
        const std::string ownLash = "make2/model" + folder + "eyelash.png";
        const int own = inkIn(ownLash, 0, 0, 336, 112);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "princess " << model << ", colour " << i);
            const std::string number = std::to_string(i) + ".png";
            EXPECT_GT(inkLeftInView("make2/eyeliner" + folder + number, ownLash), 600);
            EXPECT_GE(inkIn("make2/eyelash" + folder + number, 0, 0, 336, 112), own);
        }
    }
}

// Leaving from the last page draws the made-up princess, without her skin and hair, into
// the play state's photo; the photo outlives the scene.
TEST_F(MakeTest, MakeupPhotoHoldsThePaintedFaceAfterTheSceneIsGone) {
    UserManager::getInstance()->setMakeTexture(nullptr);
    ASSERT_NE(showMake(), nullptr);
    pickTool(kLipstick);
    pickColour(1);
    strokeTip({300.f, 480.f}, {352.f, 480.f});
    // Inside the lower lip, clear of the line between the lips, where a point either
    // way paints the same colour.
    const engine::Vec2 lips(326.f, 482.f);
    const engine::Color4B lipstick = canvasAt("lipstick", lips);
    ASSERT_GT(lipstick.a, 200);
    for (int i = 0; i < 2; ++i) {
        tap(kNext);
        seconds(1.0);
    }
    tap(kNext);
    frames(1);
    engine::RenderTexture* photo = UserManager::getInstance()->getMakeTexture();
    ASSERT_NE(photo, nullptr);
    // Her skin and hair show again on screen at once.
    EXPECT_EQ(_make->getArmature()->getBone("model")->getDisplayIndex(), 0);
    EXPECT_EQ(_make->getArmature()->getBone("hair")->getDisplayIndex(), 0);

    seconds(0.3);
    EXPECT_EQ(runningName(), "Dress");
    seconds(1.5);
    engine::AutoreleasePool::instance().drain();
    _make = nullptr;
    ASSERT_EQ(photo->getReferenceCount(), 1u);
    engine::Image* image = photo->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 640);
    EXPECT_EQ(image->getHeight(), 960);
    // The lips carry the lipstick (premultiplied, as the canvas holds it).
    const engine::Color4B onPhoto = imagePixel(image, lips);
    EXPECT_LT(channelGap(onPhoto, lipstick), 6);
    EXPECT_GT(onPhoto.a, 200);
    // The cheek between lips and ear is bare skin, which the photo leaves out.
    EXPECT_EQ(imagePixel(image, {180.f, 430.f}).a, 0);
    // The eyes are in.
    EXPECT_GT(imagePixel(image, {230.f, 650.f}).a, 200);
}

// She blinks every few seconds by squashing her eyes; leaving in the middle of a blink still
// photographs her eyes open, with the lashes and eye whites all there.
TEST_F(MakeTest, MakeupPhotoNeverCatchesABlink) {
    UserManager::getInstance()->setMakeTexture(nullptr);
    ASSERT_NE(showMake(), nullptr);
    for (int i = 0; i < 2; ++i) {
        tap(kNext);
        seconds(1.0);
    }
    engine::ArmatureAnimation* idle = _make->getArmature()->getAnimation();
    constexpr float kClosed = 203.f, kFrameRate = 60.f;
    float ahead = kClosed - idle->getCurrentFrame();
    if (ahead < 0.f) ahead += 300.f;
    idle->update(ahead / kFrameRate);
    _make->getArmature()->updateBoneTransforms();
    ASSERT_LT(_make->getArmature()->getBone("eyes")->getTweenOffset().scaleY, 0.5f);
    tap(kNext);
    frames(1);
    engine::RenderTexture* photo = UserManager::getInstance()->getMakeTexture();
    ASSERT_NE(photo, nullptr);
    engine::Image* image = photo->newImage();
    ASSERT_NE(image, nullptr);
    // The left eye, from the lash line to below the iris: open, most of it is drawn.
    int drawn = 0, all = 0;
    for (int y = 620; y < 670; y += 2) {
        for (int x = 214; x < 274; x += 2) {
            ++all;
            drawn += imagePixel(image, {static_cast<float>(x), static_cast<float>(y)}).a > 128;
        }
    }
    EXPECT_GT(drawn, all / 2);
}

// The back key asks about choosing another character, and OK goes to the character choice.
TEST_F(MakeTest, BackKeyAsksThenGoesToTheCharacterChoice) {
    ASSERT_NE(showMake(), nullptr);
    key(6);
    frames(1);
    auto* dialog = dynamic_cast<DialogLayer*>(_make->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), Make::kDialogChooseCharacter);
    // A second back key while the question is open answers it as cancel, and only that.
    key(6);
    frames(1);
    EXPECT_EQ(_make->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_EQ(runningName(), "Make");
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    _make->dialogOk(Make::kDialogChooseCharacter);
    seconds(1.2);
    EXPECT_EQ(runningName(), "Select");
}

// Back on the first page would start a new spa and lose the make-up: it asks first, a
// cancel keeps her as she is, OK goes to the spa.
TEST_F(MakeTest, BackOnTheFirstPageAsksBeforeTheSpa) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kLipstick);
    pickColour(1);
    strokeTip({300.f, 480.f}, {352.f, 480.f});
    seconds(1.0);
    tap(kBack);
    seconds(1.2);
    EXPECT_EQ(runningName(), "Make");
    auto* dialog = dynamic_cast<DialogLayer*>(_make->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), Make::kDialogBackToSpa);
    key(6);
    frames(1);
    EXPECT_EQ(_make->getChildByTag(DialogLayer::kPopupTag), nullptr);
    EXPECT_GT(canvasAt("lipstick", {326.f, 482.f}).a, 200);
    seconds(1.0);
    tap(kBack);
    dialog = dynamic_cast<DialogLayer*>(_make->getChildByTag(DialogLayer::kPopupTag));
    ASSERT_NE(dialog, nullptr);
    dialog->onAction(dialog->getButtonMenu()->getChildByTag(DialogLayer::kOkTag));
    seconds(1.2);
    EXPECT_EQ(runningName(), "Spa");
}

// Destroying the scene lets go of the tool record it held.
TEST_F(MakeTest, SceneReleasesTheToolRecord) {
    ASSERT_NE(showMake(), nullptr);
    pickTool(kBlush);
    ToolBar* record = _make->getSelToolBar();
    ASSERT_NE(record, nullptr);
    record->retain();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(1);
    engine::AutoreleasePool::instance().drain();
    _make = nullptr;
    EXPECT_EQ(record->getReferenceCount(), 1u);
    record->release();
}
