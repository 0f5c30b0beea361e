/*
 * Checks the way a picture takes from file to texture: its size is read from the header, its body
 * is decoded on a worker, and the result is uploaded when the texture is drawn or polled. The
 * fixture points the shared FileUtils at a temporary directory, writes pictures there and reads
 * textures back through a render target. Opacity serves as a marker in several tests, telling
 * which version of a file was decoded or whether a decode came through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PictureHeader.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using engine::Color4B;
using engine::FileUtils;
using engine::Texture2D;
using engine::TextureCache;

namespace {

// FileUtils, TextureCache, the log observer and the autorelease pool are shared by the whole
// process, so whatever a test changes in them is put back in TearDown.
class PictureLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        savedRoot = files->getResourceRoot();
        savedPaths = files->getSearchPaths();
        files->setResourceRoot(dir.path());
        // The single empty search path makes a bare name such as "soft.png" resolve directly under
        // the resource root.
        files->setSearchPaths({""});
    }
    void TearDown() override {
        // The tests reuse file names with new contents, so no cached texture may outlive its test.
        TextureCache::getInstance()->removeAllTextures();
        files->setResourceRoot(savedRoot);
        files->setSearchPaths(savedPaths);
        // A test's observer captures that test's locals by reference, so later tests must not log
        // into it.
        engine::setLogObserver(nullptr);
        // Drained last, so that anything autoreleased by the steps above goes too.
        engine::AutoreleasePool::instance().drain();
    }
    // A picture with soft, partly transparent edges and a transparent margin (or opaque
    // throughout), written as PNG or JPEG.
    void writePicture(const std::string& name, int w, int h, bool opaque, bool png) {
        std::vector<Color4B> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // For 96 x 64 the visible part is x 25 to 93 and y 3 to 42, which leaves a clear
                // margin on all four sides for the outline to trim.
                const bool inside = opaque || (x > w / 4 && x < w - 2 && y > 2 && y < h - h / 3);
                // The remainder is at most 199, so alpha inside stays between 56 and 255 and no
                // inner texel vanishes; at x = 25 it is 255 - 175 = 80.
                const auto alpha = static_cast<uint8_t>(inside ? 255 - (x * 7 % 200) : 0);
                pixels[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(x * 9),
                                                          static_cast<uint8_t>(y * 5), 120,
                                                          opaque ? uint8_t{255} : alpha};
            }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), w, h, false);
        ASSERT_TRUE(image->saveToFile(dir.path() + name, png));
    }
    // Every pixel the texture shows when copied onto a target of its size.
    std::vector<unsigned char> shown(Texture2D* texture) {
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        engine::RenderTarget* target = engine::RenderTarget::create(w, h);
        target->begin();
        // With blending disabled the texture's own colour and alpha are written to the target,
        // unmixed with what was there, so the bytes read back can be compared directly.
        engine::Renderer::getInstance()->addQuad(gltest::quad(engine::Rect(0, 0, w, h)), texture, nullptr,
                                                 engine::BlendFunc::DISABLE);
        target->end();
        engine::Image* image = target->readPixels();
        return std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen());
    }

    // GoogleTest builds a new fixture for each test, and this member is destroyed only after
    // TearDown has pointed the resource root elsewhere.
    TempDir dir;
    FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST(PictureHeaderTest, ReadsTheSizeOfPngAndJpegAndRefusesTheRest) {
    TempDir dir;
    engine::Image* image = engine::Image::create();
    const std::vector<unsigned char> rgba(37 * 23 * 4, 200);
    image->initWithRawData(rgba.data(), 37, 23, false);
    ASSERT_TRUE(image->saveToFile(dir.path() + "a.png", true));
    ASSERT_TRUE(image->saveToFile(dir.path() + "a.jpg", false));
    std::ifstream png(dir.path() + "a.png", std::ios::binary);
    const std::string pngBytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // Twenty bytes hold the signature, the chunk's length and name, and the width, but end just
    // before the height.
    writeTextFile(dir.path() + "short.png", pngBytes.substr(0, 20));
    writeTextFile(dir.path() + "text.png", "not a picture at all, only words");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // These ten bytes start a JPEG but stop before the frame header that carries its size.
    writeTextFile(dir.path() + "jpeg-start.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10));

    struct Case {
        const char* file;
        bool parsed;
    } cases[] = {{"a.png", true},     {"a.jpg", true},           {"short.png", false},
                 {"text.png", false}, {"jpeg-start.jpg", false}, {"absent.png", false}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(engine::readPictureSize(dir.path() + c.file, w, h), c.parsed) << c.file;
        if (c.parsed) {
            EXPECT_EQ(w, 37) << c.file;
            EXPECT_EQ(h, 23) << c.file;
        }
    }
}

// A picture decoded on the worker must be the same texture as one decoded and uploaded at
// once: pixels, opacity and trimming outline.
TEST_F(PictureLoadingTest, APictureLoadedInTheBackgroundEqualsOneUploadedAtOnce) {
    struct Case {
        const char* file;
        bool opaque;
        bool png;
    } cases[] = {{"soft.png", false, true}, {"solid.png", true, true}, {"photo.jpg", true, false}};
    for (const Case& c : cases) {
        writePicture(c.file, 96, 64, c.opaque, c.png);
        Texture2D* loaded = TextureCache::getInstance()->addImage(c.file);
        ASSERT_NE(loaded, nullptr) << c.file;
        // Both sizes are checked before anything waits for the worker.
        EXPECT_EQ(loaded->getPixelsWide(), 96) << c.file;
        EXPECT_EQ(loaded->getPixelsHigh(), 64) << c.file;
        engine::Image* image = engine::Image::create();
        ASSERT_TRUE(image->initWithFile(dir.path() + c.file));
        Texture2D* direct = Texture2D::createWithImage(image);
        ASSERT_NE(direct, nullptr);
        // This draw has to come before the checks below: it completes the upload, and only then
        // are opacity and outline known from the decoded pixels.
        EXPECT_TRUE(shown(loaded) == shown(direct)) << c.file;
        EXPECT_FALSE(loaded->isLoading()) << c.file << ": drawing it uploads it";
        EXPECT_EQ(loaded->isOpaque(), c.opaque) << c.file;
        EXPECT_EQ(loaded->isOpaque(), direct->isOpaque()) << c.file;
        // Either both textures have an outline or neither has; this is settled first because the
        // coverage check follows both pointers.
        ASSERT_EQ(loaded->getVisibleOutline() != nullptr, direct->getVisibleOutline() != nullptr) << c.file;
        if (direct->getVisibleOutline()) {
            EXPECT_FLOAT_EQ(loaded->getVisibleOutline()->coverage, direct->getVisibleOutline()->coverage);
        }
    }
}

// A file whose header reads well but whose body is broken is found out on the worker: it
// is logged, on the main thread, and shows nothing.
TEST_F(PictureLoadingTest, ABrokenBodyIsLoggedOnTheMainThreadAndShowsNothing) {
    writePicture("good.png", 40, 30, true, true);
    std::ifstream good(dir.path() + "good.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // The first 40 bytes keep the signature (8) and the complete header chunk (25), so the size
    // reads as 40 x 30; the 7 bytes left over start the next chunk, which then runs into filler.
    writeTextFile(dir.path() + "broken.png", bytes.substr(0, 40) + std::string(200, '\x5a'));

    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    engine::setLogObserver([&](engine::LogLevel, const std::string& message) {
        lines.push_back(message);
        threads.push_back(std::this_thread::get_id());
    });
    Texture2D* broken = TextureCache::getInstance()->addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getPixelsWide(), 40);
    // Left to the worker: the main thread only takes the result.
    while (broken->isLoading()) broken->uploadIfDecoded();
    const std::vector<unsigned char> pixels = shown(broken);
    // All 40 * 30 * 4 = 4800 bytes must be zero, alpha included. The cast matches the signed type
    // std::count returns.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
    EXPECT_FALSE(broken->isOpaque());
    // The decoder's message comes first and the texture's last; others may stand between them.
    // Searching backwards from position 0 makes rfind a test for a prefix.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().rfind("IMAGE: cannot decode", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back(), "TEXTURE: cannot load " + dir.path() + "broken.png");
    for (const std::thread::id& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A picture prefetched (at launch, before any scene asks for it) and asked for before the
// next frame gets the decode already done; one nobody asked for by then is let go, and a
// later ask reads the file again. Pictures are decoded in turn, so once one asked for after
// the prefetches is decoded, they are too.
TEST_F(PictureLoadingTest, APrefetchIsTakenOverUntilTheNextFrame) {
    // Each of the two prefetched files is later rewritten with the opposite opacity, so isOpaque
    // tells whether the old or the new contents were decoded.
    writePicture("early.png", 96, 64, false, true);
    writePicture("late.png", 96, 64, true, true);
    writePicture("barrier.png", 8, 8, true, true);
    TextureCache* cache = TextureCache::getInstance();
    cache->prefetch("early.png");
    cache->prefetch("late.png");
    Texture2D* barrier = cache->addImage("barrier.png");
    ASSERT_NE(barrier, nullptr);
    EXPECT_TRUE(cache->isDecoding());
    while (barrier->isLoading()) barrier->uploadIfDecoded();

    // Overwriting is sound only after the wait above: the worker has by then read the old file, so
    // a translucent result can come only from the prefetch.
    writePicture("early.png", 96, 64, true, true);
    Texture2D* early = cache->addImage("early.png");
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->isOpaque()) << "the prefetched decode, of the picture as it was";

    // Stands for the next frame: it ends the life of the prefetch of late.png, which nobody has
    // asked for yet.
    cache->uploadDecoded();
    writePicture("late.png", 96, 64, false, true);
    Texture2D* late = cache->addImage("late.png");
    ASSERT_NE(late, nullptr);
    while (late->isLoading()) late->uploadIfDecoded();
    EXPECT_FALSE(late->isOpaque()) << "read again: its prefetch was let go at the frame";
    // Nothing may linger in the queue, neither the dropped prefetch nor the pictures asked for.
    EXPECT_FALSE(cache->isDecoding());
}

}  // namespace
