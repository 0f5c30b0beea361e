/*
 * Drives the make-up scene with raw touches and reads the outcome back as pixels. showMake has to
 * run first, since it sets the scene pointer the other helpers use; a tool must then be picked
 * before a stroke. Two conversions carry the work: finger to tool tip by the tool's paddings, and
 * world point to canvas pixel through the armature's position and the canvas transforms. Canvas
 * and content pictures are both read at the same canvas pixel, so their colours can be compared
 * directly.
 */
#include "MakeTestKit.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Db/DbConn.h"
#include "Db/ToolBar.h"
#include "Scene/Make.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "engine/app/Director.h"
#include "engine/armature/Armature.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/ListView.h"

void MakeTest::SetUp() {
    SceneTest::SetUp();
    const std::string db = _dir.path() + "dress.db";
    // Each test works on its own copy, so nothing it writes reaches the shipped database. A failed
    // open below is fatal in set-up, and the test body is then not run.
    std::filesystem::copy_file(std::string(LUMORA_ASSETS) + "/dress.db", db);
    ASSERT_TRUE(DbConn::getInstance()->open(db));
}

void MakeTest::TearDown() {
    _make = nullptr;
    SceneTest::TearDown();
    // Closed after the base teardown, so the database stays open while the scene is being taken
    // down.
    DbConn::getInstance()->closeDB();
}

Make* MakeTest::showMake() {
    engine::Scene* holder = Make::scene();
    if (!holder) return nullptr;
    // Gives null when the holder's first child is not a Make, so callers assert on the result
    // before going on.
    _make = dynamic_cast<Make*>(holder->getChildren().front());
    engine::Director::getInstance()->replaceScene(holder);
    frames(2);
    return _make;
}

void MakeTest::pickTool(int id) {
    engine::Sprite* button = _make->getToolButton(id);
    ASSERT_NE(button, nullptr) << "no button for tool " << id;
    // The button's position is taken as the middle of its bottom edge, so half its height is added
    // to reach the centre.
    engine::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition()) +
                          engine::Vec2(0.f, button->getContentSize().height / 2.f);
    tap(centre);
    // The nudge of the held tool and the slide of the box end, and the menu lock.
    seconds(0.7);
}

void MakeTest::pickColour(int index) {
    engine::ListView* list = _make->getIconList();
    ASSERT_NE(list, nullptr);
    engine::Widget* cell = list->getItem(index);
    ASSERT_NE(cell, nullptr) << "no colour " << index;
    engine::Node* icon = cell->getChildByTag(Make::kIconTagBase + index);
    ASSERT_NE(icon, nullptr);
    // The icon's position is in the cell's space, so the cell does the conversion.
    tap(cell->convertToWorldSpace(icon->getPosition()));
    seconds(0.7);
}

engine::Vec2 MakeTest::tipFor(const engine::Vec2& finger) const {
    ToolBar* tool = _make->getSelToolBar();
    // With paddings 10 and 40, a finger at (200, 500) paints at (190, 540): the tip lies to the
    // left of the finger and above it.
    return finger +
           engine::Vec2(-static_cast<float>(tool->getPaddingX()), static_cast<float>(tool->getPaddingY()));
}

engine::Vec2 MakeTest::fingerFor(const engine::Vec2& tip) const {
    // The tip for a finger at the origin is the bare offset, here (-10, 40); taking it from the
    // tip (190, 540) gives back the finger (200, 500).
    return tip - tipFor(engine::Vec2(0.f, 0.f));
}

namespace {
// Raw finger moves from `a` to `b`, `step` apart, ending on `b`.
template <class Move>
void walk(const engine::Vec2& a, const engine::Vec2& b, float step, Move move) {
    const float length = a.distance(b);
    // A length of 60 with step 2 gives 30 moves. The count is rounded down, so 7 with step 2 gives
    // 3 moves of about 2.33, and a path shorter than a step still gets one move, straight to its
    // end.
    const int count = std::max(1, static_cast<int>(length / step));
    for (int i = 1; i <= count; ++i) move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(count)));
}
}  // namespace

std::vector<engine::Vec2> MakeTest::strokeTip(const engine::Vec2& fromTip, const engine::Vec2& toTip,
                                              float step) {
    std::vector<engine::Vec2> tips;
    // The fatal assertions cannot be used in a function that returns a value, so this records the
    // failure and returns an empty path.
    EXPECT_NE(_make->getSelTool(), nullptr) << "no tool in hand";
    if (!_make->getSelTool()) return tips;
    const engine::Vec2 home = _make->getToolHome();
    down(home.x, home.y);
    tips.push_back(tipFor(home));
    frames(1);
    // Up and over above the face first, so the way there paints nothing of interest.
    const float overY = fingerFor(engine::Vec2(0.f, 760.f)).y;
    auto moveTo = [this, &tips](const engine::Vec2& p) {
        move(p.x, p.y);
        tips.push_back(tipFor(p));
    };
    const engine::Vec2 start = fingerFor(fromTip);
    // Four legs: up from the rest place, across above the face, down to the start, then the
    // stroke. The last two use the finer step, so the returned tips lie close together where paint
    // is expected.
    walk(home, engine::Vec2(home.x, overY), 20.f, moveTo);
    walk(engine::Vec2(home.x, overY), engine::Vec2(start.x, overY), 20.f, moveTo);
    walk(engine::Vec2(start.x, overY), start, step, moveTo);
    walk(start, fingerFor(toTip), step, moveTo);
    const engine::Vec2 end = fingerFor(toTip);
    up(end.x, end.y);
    frames(1);
    return tips;
}

engine::Image* MakeTest::screen() {
    // Drawn first so that the pixels read back show the scene's present state and not the previous
    // frame.
    engine::Director::getInstance()->drawScene();
    return engine::Renderer::getInstance()->readScreen(0, 0, 640, 960);
}

engine::Color4B MakeTest::screenAt(const engine::Vec2& p) {
    engine::Director::getInstance()->drawScene();
    engine::Image* image =
        engine::Renderer::getInstance()->readScreen(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1);
    if (!image) return {0, 0, 0, 0};
    const unsigned char* px = image->getData();
    return {px[0], px[1], px[2], px[3]};
}

void MakeTest::shot(const std::string& name) {
    engine::Image* image = screen();
    if (!image) return;
    image->saveToFile(_dir.path() + name, true);
    if (const char* folder = std::getenv("LUMORA_SHOTS"))
        image->saveToFile(std::string(folder) + "/" + name, true);
}

engine::Image* MakeTest::canvasImage(const std::string& bone) {
    ScribbleArmatureNode* canvas = _make->getCanvas(bone);
    return canvas ? canvas->getCanvas()->newImage() : nullptr;
}

namespace {
// Canvas picture space to armature space. The canvas is a bone display, so its transform
// chain ends in the armature's space; the picture is drawn by its render target, not as
// a child of it.
engine::AffineTransform pictureToArmature(ScribbleArmatureNode* canvas) {
    engine::RenderTexture* target = canvas->getCanvas();
    // The sprite's transform takes a picture point into the render target's space, and the
    // target's own chain takes it on to the armature's.
    return target->getNodeToWorldTransform().concat(target->getSprite()->getNodeToParentTransform());
}

engine::Color4B pixel(const engine::Image* image, int x, int row) {
    // A point off the picture reads as fully transparent, the same as a bare pixel.
    if (!image || x < 0 || row < 0 || x >= image->getWidth() || row >= image->getHeight())
        return {0, 0, 0, 0};
    const unsigned char* p = image->getData() + 4 * (static_cast<size_t>(row) * image->getWidth() + x);
    return {p[0], p[1], p[2], p[3]};
}

// Canvas pixel (column, row from the top) under world point `p`.
void canvasPixelOf(Make* make, const std::string& bone, const engine::Vec2& p, int& x, int& row) {
    ScribbleArmatureNode* canvas = make->getCanvas(bone);
    // The canvas chain ends in armature space, so the armature's position is taken off before the
    // inverse is applied.
    const engine::Vec2 local =
        pictureToArmature(canvas).inverse().apply(p - make->getArmature()->getPosition());
    // Floor keeps points just outside out: -0.3 becomes -1, which the pixel lookup rejects, where
    // a plain cast would give 0. Rows count from the top, so with height 200 a local y of 150.5
    // falls in row 49.
    x = static_cast<int>(std::floor(local.x));
    row = static_cast<int>(std::floor(canvas->getCanvas()->getSprite()->getContentSize().height - local.y));
}
}  // namespace

engine::Vec2 MakeTest::canvasPixelToWorld(const std::string& bone, int x, int row) {
    ScribbleArmatureNode* canvas = _make->getCanvas(bone);
    const float height = canvas->getCanvas()->getSprite()->getContentSize().height;
    // The reverse of canvasPixelOf; the half added aims at the pixel's centre, so row 49 of 200
    // gives y 150.5 and maps back to row 49.
    const engine::Vec2 local(static_cast<float>(x) + 0.5f, height - static_cast<float>(row) - 0.5f);
    return _make->getArmature()->getPosition() + pictureToArmature(canvas).apply(local);
}

engine::Color4B MakeTest::canvasAt(const std::string& bone, const engine::Vec2& p) {
    int x = 0, row = 0;
    canvasPixelOf(_make, bone, p, x, row);
    return pixel(canvasImage(bone), x, row);
}

engine::Color4B MakeTest::pictureAt(const std::string& path, const std::string& bone, const engine::Vec2& p) {
    engine::Image* image = engine::Image::create();
    if (!image->initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(path)))
        return {0, 0, 0, 0};
    // Canvas pixels are premultiplied, so the picture must be too: a channel of 200 at alpha 128
    // becomes about 100.
    image->premultiplyAlpha();
    int x = 0, row = 0;
    canvasPixelOf(_make, bone, p, x, row);
    return pixel(image, x, row);
}
