/*
 * Drives a scene on the headless view by hand: frames run only when a test calls the Director's
 * main loop, so the test decides how many lie between touches. down, move and up only inject a
 * touch, while drag and tap also run the frames around it. SetUp puts the temporary picture folder
 * at the head of the process-wide search paths and TearDown takes it off again, so pictures
 * written there can be named by relative path.
 */
#include "UiTestKit.h"

#include <filesystem>
#include <vector>

#include "GLTestEnvironment.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

using engine::Vec2;

void UiTest::SetUp() {
    ASSERT_NE(GLTestEnvironment::view(), nullptr);
    director = engine::Director::getInstance();
    // Design size and frame size are the same, so one world point is one screenshot pixel;
    // shotPixel relies on this.
    GLTestEnvironment::view()->setDesignResolutionSize(
        GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(GLTestEnvironment::view());
    director->setFixedTimeStep(1.0 / 60.0);
    director->startAnimation();
    director->resume();
    auto* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), _folder.path());
    files->setSearchPaths(paths);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    frames(1);
}

void UiTest::TearDown() {
    // Leave an empty scene running, so nothing of this test stays on screen or listens.
    director->replaceScene(engine::Scene::create());
    frames(1);
    auto* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    if (!paths.empty() && paths.front() == _folder.path()) paths.erase(paths.begin());
    files->setSearchPaths(paths);
    engine::AutoreleasePool::instance().drain();
}

void UiTest::frames(int count) {
    for (int i = 0; i < count; ++i) director->mainLoop();
}

void UiTest::down(const Vec2& p) {
    director->injectTouch(engine::TouchPhase::Began, p);
}
void UiTest::move(const Vec2& p) {
    director->injectTouch(engine::TouchPhase::Moved, p);
}
void UiTest::up(const Vec2& p) {
    director->injectTouch(engine::TouchPhase::Ended, p);
}

void UiTest::drag(const Vec2& from, const Vec2& to, int steps, int holdFrames, bool release) {
    down(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // The last step has fraction 1 and lands on `to`: (0, 0) to (100, 0) in 4 steps gives x =
        // 25, 50, 75, 100. With steps = 0 the loop is skipped and nothing is divided.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frames(1);
    }
    for (int i = 0; i < holdFrames; ++i) {
        move(to);
        frames(1);
    }
    // Without release the touch stays down, and the caller has to end it with up.
    if (release) {
        up(to);
        frames(1);
    }
}

void UiTest::tap(const Vec2& p) {
    down(p);
    frames(1);
    up(p);
    frames(1);
}

engine::Image* UiTest::shot(const std::string& name) {
    auto* renderer = engine::Renderer::getInstance();
    renderer->clear(engine::Color4F(0.f, 0.f, 0.f, 1.f));
    director->getRunningScene()->visit(*renderer, engine::AffineTransform::identity(), true);
    renderer->flush();
    engine::Image* image =
        renderer->readScreen(0, 0, GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight);
    std::filesystem::create_directories("ui-shots");
    if (image) {
        image->saveToFile(std::filesystem::absolute("ui-shots/" + name + ".png").string(), true);
    }
    return image;
}

std::string UiTest::picture(const engine::Color4B& color, int w, int h) {
    char name[64];
    // The name holds all that defines the picture, so an existing file can be reused: opaque red
    // at 10 x 20 becomes ui/ff0000ff_10x20.png.
    std::snprintf(name, sizeof name, "ui/%02x%02x%02x%02x_%dx%d.png", color.r, color.g, color.b, color.a, w,
                  h);
    if (std::filesystem::exists(_folder.path() + name)) return name;
    return writePicture(name, w, h, std::vector<engine::Color4B>(static_cast<size_t>(w) * h, color));
}

std::string UiTest::writePicture(const std::string& name, int w, int h,
                                 const std::vector<engine::Color4B>& pixels) {
    const std::string path = _folder.path() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::Image* image = engine::Image::create();
    // The colours are read as packed RGBA bytes, so `pixels` must hold w * h entries.
    image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), w, h, false);
    image->saveToFile(path, true);
    return name;
}

engine::Color4B shotPixel(engine::Image* image, float worldX, float worldY) {
    const int x = static_cast<int>(worldX);
    // World y grows upwards but image rows start at the top: with a height of 960, worldY 0.5 is
    // row 959 and worldY 959 is row 0.
    const int y = GLTestEnvironment::kFrameHeight - 1 - static_cast<int>(worldY);
    return gltest::pixelAt(image, x, y);
}
