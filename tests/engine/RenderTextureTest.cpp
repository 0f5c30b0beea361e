/*
 * Paints a four-colour picture into off-screen canvases and checks the pixels after the ways they
 * can travel: read back, drawn through the canvas's sprite, saved at once or later, and carried
 * through the background or a lost GL context. One helper paints the quadrants and another checks
 * them, so writing and reading agree on a single layout. Saving later goes through the shared
 * PictureWriter, so those tests wait for it or deliver its results before looking at the
 * callback's record. The context tests depend on the order background, loss, foreground.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "TestFont.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/SceneHost.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureWriter.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class RenderTextureTest : public EngineTest {
protected:
    // A 4 x 4 canvas holding the quadrants picture (red, green / blue, white) upright.
    RenderTexture* paintedCanvas() {
        RenderTexture* canvas = RenderTexture::create(4, 4);
        // Hands the failure to the caller, which can assert on the pointer; past this point the
        // canvas is used unchecked.
        if (!canvas) return nullptr;
        Sprite* picture = Sprite::createWithTexture(gltest::texture(2, 2, {kRed, kGreen, kBlue, kWhite}));
        // Scale 2 turns the 2 x 2 picture into 4 x 4, and centring it at (2, 2) makes it cover the
        // canvas exactly.
        picture->setScale(2.f);
        picture->setPosition(2, 2);
        canvas->beginWithClear(0, 0, 0, 0);
        picture->visit();
        canvas->end();
        return canvas;
    }

    void expectQuadrants(Image* image, int size) {
        // A failed ASSERT leaves just this helper, not the test that called it, but it does stop
        // the pixel reads below from using a null image.
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), size);
        const int h = size / 2;
        EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), kRed));
        EXPECT_TRUE(colorNear(pixelAt(image, size - 1, 0), kGreen));
        EXPECT_TRUE(colorNear(pixelAt(image, 0, size - 1), kBlue));
        EXPECT_TRUE(colorNear(pixelAt(image, size - 1, size - 1), kWhite));
        // The four corners alone would pass with the borders between colours in the wrong place.
        // This is the innermost pixel of the red quadrant: for size 4, h is 2 and the pixel is (1,
        // 1).
        EXPECT_TRUE(colorNear(pixelAt(image, h - 1, h - 1), kRed));
    }
};

TEST_F(RenderTextureTest, ReadsBackUpright) {
    RenderTexture* canvas = paintedCanvas();
    ASSERT_NE(canvas, nullptr);
    expectQuadrants(canvas->newImage(), 4);
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheCanvasUprightCentredOnTheNode) {
    RenderTexture* canvas = paintedCanvas();
    ASSERT_NE(canvas, nullptr);
    // GL keeps the bottom row of a rendered texture first, so the sprite has to flip it to show
    // the picture upright.
    EXPECT_TRUE(canvas->getSprite()->isFlippedY());
    // Drawn into a second canvas through the node: the picture is centred on the node.
    canvas->setPosition(4, 4);
    RenderTexture* copy = RenderTexture::create(8, 8);
    copy->begin();
    canvas->visit();
    copy->end();
    Image* image = copy->newImage();
    ASSERT_NE(image, nullptr);
    // The 4 x 4 canvas centred at (4, 4) covers 2 to 6 on both axes, so pixels 2 and 5 are its
    // outermost ones, and (0, 0) lies outside and stays transparent.
    EXPECT_TRUE(colorNear(pixelAt(image, 2, 2), kRed));
    EXPECT_TRUE(colorNear(pixelAt(image, 5, 2), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(image, 2, 5), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(image, 5, 5), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), Color4B(0, 0, 0, 0)));
}

TEST_F(RenderTextureTest, ClearSetsEveryPixel) {
    RenderTexture* canvas = paintedCanvas();
    canvas->clear(0.f, 0.f, 1.f, 1.f);
    Image* image = canvas->newImage();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_TRUE(colorNear(pixelAt(image, x, y), kBlue));
}

TEST_F(RenderTextureTest, RefusesSizesThatAreNotPositive) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -3), nullptr);
}

TEST_F(RenderTextureTest, SavesIntoTheWritableDirectory) {
    TempDir dir;
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared and outlives this test, so its path is kept here and put back at the
    // end, before the temporary directory goes away.
    const std::string oldWritable = files->getWritablePath();
    files->setWritablePath(dir.path());
    RenderTexture* canvas = paintedCanvas();
    ASSERT_TRUE(canvas->saveToFile("canvas.png", true));
    Image* loaded = Image::create();
    ASSERT_TRUE(loaded->initWithFile(dir.path() + "canvas.png"));
    expectQuadrants(loaded, 4);
    EXPECT_TRUE(canvas->saveToFile("canvas.jpg", false));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "canvas.jpg"));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(canvas->saveToFile(dir.path() + "missing/folder/x.png", true));
    EXPECT_FALSE(canvas->saveToFile("", true));
    files->setWritablePath(oldWritable);
}

TEST_F(RenderTextureTest, SavesLaterWhileReadersOfTheFileWaitForIt) {
    TempDir dir;
    const std::string path = dir.path() + "later.png";
    // Large enough that its compression outlasts the reads below, were they not to wait.
    RenderTexture* canvas = RenderTexture::create(512, 512);
    ASSERT_NE(canvas, nullptr);
    Sprite* picture = Sprite::createWithTexture(gltest::texture(2, 2, {kRed, kGreen, kBlue, kWhite}));
    // 2 x 256 is 512, so the picture fills the canvas.
    picture->setScale(256.f);
    picture->setPosition(256, 256);
    canvas->beginWithClear(0, 0, 0, 0);
    picture->visit();
    canvas->end();
    // Each reader gives the width of the picture it found.
    const struct {
        const char* reader;
        std::function<int()> read;
    } readers[] = {
        {"an image",
         [&] {
             Image* image = Image::create();
             return image->initWithFile(path) ? image->getWidth() : 0;
         }},
        {"the texture cache",
         [&] {
             Texture2D* texture = TextureCache::getInstance()->addImage(path);
             return texture ? texture->getPixelsWide() : 0;
         }},
    };
    const std::vector<unsigned char> oldPixel(4, 9);
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        // Puts a valid 1 x 1 picture at the path first. A reader that did not wait would then
        // succeed and give 1, which tells the stale file apart from the new one's 512.
        Image* old = Image::create();
        ASSERT_TRUE(old->initWithRawData(oldPixel.data(), 1, 1, false));
        ASSERT_TRUE(old->saveToFile(path, true));
        // With a texture still cached under this path, addImage could answer without opening the
        // file, and the wait would go untested.
        TextureCache::getInstance()->removeTextureForKey(path);
        std::vector<bool> done;
        // The callback writes to done by reference, so done has to outlive the delivery below.
        canvas->saveToFileLater(path, true, [&done](bool written) { done.push_back(written); });
        EXPECT_EQ(r.read(), 512);
        EXPECT_TRUE(done.empty()) << "told only on the main thread's next frame";
        // Delivery runs the callback on this thread. Comparing the whole list checks both the
        // result and that the callback came exactly once.
        PictureWriter::instance().deliverFinished();
        EXPECT_EQ(done, std::vector<bool>{true});
    }
    Image* saved = Image::create();
    ASSERT_TRUE(saved->initWithFile(path));
    expectQuadrants(saved, 512);
}

TEST_F(RenderTextureTest, SavingLaterWhereNoFileCanGoTellsSoOnTheMainThread) {
    TempDir dir;
    RenderTexture* canvas = paintedCanvas();
    std::vector<bool> done;
    canvas->saveToFileLater(dir.path() + "missing/folder/x.png", true,
                            [&done](bool written) { done.push_back(written); });
    // Waiting also delivers the result, so the callback has run by the next line without a
    // separate deliverFinished call.
    PictureWriter::instance().waitForAll();
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "missing"));
}

// The pixels are read back a frame after the call, so that drawing them and reading them
// cost different frames: what the canvas holds by then is written, even once its owner has
// let it go; a reader of the file meanwhile has it read and written at once.
TEST_F(RenderTextureTest, SavingLaterReadsThePixelsWhenTheNextFrameOrAReaderComes) {
    TempDir dir;
    const std::string path = dir.path() + "next.png";
    const struct {
        const char* when;
        std::function<void()> next;
    } cases[] = {
        {"the next frame",
         [] {
             Director* director = Director::getInstance();
             director->mainLoop();
             director->mainLoop();
         }},
        {"a reader", [&path] { Image::create()->initWithFile(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Clears away the file of the previous case, which would otherwise satisfy the checks
        // below. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        RenderTexture* canvas = paintedCanvas();
        ASSERT_NE(canvas, nullptr);
        std::vector<bool> done;
        canvas->saveToFileLater(path, true, [&done](bool written) { done.push_back(written); });
        // The frame that asked goes on drawing: the canvas too.
        PictureWriter::instance().deliverFinished();
        // Blue marks the moment of reading. Had the pixels been taken at the time of the call, the
        // saved corners (0, 0) and (3, 3) would be red and white.
        canvas->clear(0.f, 0.f, 1.f, 1.f);
        // From here on the pending save has to keep the canvas alive by itself, and the test must
        // not use the pointer again.
        AutoreleasePool::instance().drain();  // nothing else holds the canvas now
        c.next();
        PictureWriter::instance().waitForAll();
        EXPECT_EQ(done, std::vector<bool>{true});
        Image* saved = Image::create();
        ASSERT_TRUE(saved->initWithFile(path));
        EXPECT_TRUE(colorNear(pixelAt(saved, 0, 0), kBlue));
        EXPECT_TRUE(colorNear(pixelAt(saved, 3, 3), kBlue));
    }
}

// Where the context may go while the app is away, the canvas keeps a copy and comes back
// with its pixels, in GL objects made again when the context went; where the context stays,
// it keeps no copy, so a canvas cleared meanwhile stays clear.
TEST_F(RenderTextureTest, KeepsItsPixelsAcrossBackgroundAndForegroundWhereTheContextMayGo) {
    struct Case {
        bool mayBeLost, lost, painted;
    } cases[] = {{true, false, true}, {true, true, true}, {false, false, false}};
    Director* director = Director::getInstance();
    for (const Case& c : cases) {
        RenderTexture* canvas = paintedCanvas();
        director->injectBackground(c.mayBeLost);
        if (c.lost) {
            gltest::loseContext();
        } else {
            // With the context still there, this wipe shows whether a copy is put back: a restored
            // canvas has its quadrants again, one without a copy stays transparent.
            canvas->clear(0.f, 0.f, 0.f, 0.f);
        }
        director->injectForeground();
        // The setting lives in a shared object, so it is set back to true; otherwise the case that
        // passes false would carry over into later tests.
        SceneServices::instance().setContextMayBeLost(true);
        Image* image = canvas->newImage();
        ASSERT_NE(image, nullptr);
        if (c.painted)
            expectQuadrants(image, 4);
        else
            EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), {0, 0, 0, 0}, 0)) << "no copy to put back";
    }
}

// Coming back from a system that took the GL context, every texture, buffer, framebuffer and
// program is gone. The engine makes each again: the screen shows what it showed, pixel for
// pixel (a picture, a layer, text, a painted canvas, a sprite with a program and uniform of
// its own), and goes on drawing what changes.
TEST_F(RenderTextureTest, TheSceneLooksAsItDidAfterItsWholeContextWasLost) {
    scene()->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    Sprite* picture = Sprite::createWithTexture(gltest::texture(2, 2, {kRed, kGreen, kBlue, kWhite}));
    picture->setScale(40.f);
    picture->setPosition(160, 300);
    scene()->addChild(picture);
    Sprite* tinted = Sprite::createWithTexture(gltest::texture(1, 1, {kWhite}));
    // The shader ignores the texture and outputs the uniform alone, so the square has the right
    // colour after the loss only if both the program and its uniform value came back.
    GLProgram* program = GLProgram::createWithFragment(
        "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
        "uniform vec4 u_tint;\n"
        "void main() { gl_FragColor = u_tint; }\n");
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", Vec4{0.f, 0.5f, 0.f, 1.f});
    tinted->setGLProgramState(state);
    tinted->setScale(60.f);
    tinted->setPosition(320, 600);
    scene()->addChild(tinted);
    RenderTexture* canvas = paintedCanvas();
    // The 4 x 4 canvas becomes 80 x 80 around (480, 300), spanning 440 to 520 across and 260 to
    // 340 up.
    canvas->setScale(20.f);
    canvas->setPosition(480, 300);
    scene()->addChild(canvas);
    Label* label = Label::createWithTTF("Lumora", testFontPath(), 48);
    label->setPosition(320, 800);
    scene()->addChild(label);
    Director* director = Director::getInstance();
    Renderer* renderer = Renderer::getInstance();
    const Size screen = director->getWinSize();
    const int wide = static_cast<int>(screen.width), high = static_cast<int>(screen.height);
    const auto shot = [&] {
        director->drawScene();
        return renderer->readScreen(0, 0, wide, high);
    };
    Image* before = shot();
    ASSERT_NE(before, nullptr);
    // A reference of its own keeps the first frame for the comparison, even if the pool is drained
    // in between.
    before->retain();

    // The canvas has to copy its pixels while the context still exists, so going to the background
    // comes before the loss, and the objects are made again on return.
    director->injectBackground(true);
    gltest::loseContext();
    director->injectForeground();
    EXPECT_FALSE(Texture2D::anyLost());
    Image* after = shot();
    ASSERT_NE(after, nullptr);
    // Drawing with object names from the lost context would leave a GL error behind, even where
    // the picture happened to look right.
    EXPECT_EQ(takeGLError(), static_cast<GLenum>(GL_NO_ERROR));
    int differing = 0;
    for (int y = 0; y < high; ++y) {
        // Tolerance 0 demands identical colours. Counting the differences instead of stopping at
        // the first shows how far off a failing frame is.
        for (int x = 0; x < wide; ++x)
            differing += !colorNear(pixelAt(after, x, y), pixelAt(before, x, y), 0);
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from the frame before the context went";
    // Image rows run down from the top while world y runs up, so world y 600 is row high - 600.
    // The tint's 0.5 green is 127.5 of 255, read as 128.
    EXPECT_TRUE(colorNear(pixelAt(after, 320, high - 600), {0, 128, 0, 255}));
    // World (460, 320) is the middle of the canvas's red quadrant, 20 left of and 20 above its
    // centre.
    EXPECT_TRUE(colorNear(pixelAt(after, 480 - 20, high - 300 - 20), kRed)) << "the canvas's own pixels";
    before->release();

    // Only what changes is drawn again, as before.
    picture->setPosition(160, 100);
    Image* moved = shot();
    ASSERT_NE(moved, nullptr);
    // The picture is 80 x 80, so 20 left of and 20 above its new centre is inside its red
    // quadrant. The next check looks at the same spot of its old place, where the layer behind
    // must show again.
    EXPECT_TRUE(colorNear(pixelAt(moved, 160 - 20, high - 100 - 20), kRed));
    EXPECT_TRUE(colorNear(pixelAt(moved, 160 - 20, high - 300 - 20), {30, 60, 90, 255}));
}

TEST_F(RenderTextureTest, ContentScaleFactorMultipliesThePixels) {
    Director* director = Director::getInstance();
    // The factor matters while the canvas is created, so it goes back to 1 straight after, before
    // an assertion could leave the shared director changed.
    director->setContentScaleFactor(2.f);
    RenderTexture* canvas = RenderTexture::create(3, 2);
    director->setContentScaleFactor(1.f);
    ASSERT_NE(canvas, nullptr);
    // 3 x 2 points at factor 2 give 6 x 4 pixels, while the sprite's size stays in points.
    EXPECT_EQ(canvas->getSprite()->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(canvas->getSprite()->getTexture()->getPixelsHigh(), 4);
    EXPECT_EQ(canvas->getSprite()->getContentSize(), Size(3, 2));
}

TEST_F(RenderTextureTest, DirectorDrawsTheRunningSceneOnTheScreen) {
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255));
    scene()->addChild(layer);
    Director::getInstance()->drawScene();
    Image* shot = Renderer::getInstance()->readScreen(300, 400, 1, 1);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(shot, 0, 0), kGreen));
    // Opaque black in the second frame shows that the director clears the screen, rather than
    // leaving the green of the frame before.
    layer->setVisible(false);
    Director::getInstance()->drawScene();
    shot = Renderer::getInstance()->readScreen(300, 400, 1, 1);
    EXPECT_TRUE(colorNear(pixelAt(shot, 0, 0), Color4B(0, 0, 0, 255)));
}

}  // namespace
