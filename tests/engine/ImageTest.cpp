/*
 * Builds small pictures from lists of colours, saves, loads, flips, premultiplies or shrinks them,
 * and compares the outcome pixel by pixel along with size and flags. The fixture's helpers make an
 * Image from memory or from a file. The tests that write do so in a temporary folder owned by the
 * fixture, which gtest builds anew for each test, so counting its entries shows whether a save
 * left something extra behind. Images are used through plain pointers until the pool is drained
 * after the test body.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"

using engine::Color4B;
using engine::Image;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

class ImageTest : public ::testing::Test {
protected:
    // The tests call no release on their images. Draining here, and not inside a test, keeps the
    // pointers from raw() and load() usable up to the last line of the body.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // Colours are given row by row and handed over as four bytes each, so the list must hold w * h
    // of them. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value; after a failure the image is still returned.
    static Image* raw(int w, int h, const std::vector<Color4B>& pixels, bool premultiplied) {
        Image* image = Image::create();
        EXPECT_TRUE(image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), w, h,
                                           premultiplied));
        return image;
    }
    // Turns a failed load into nullptr, so that a test can stop with ASSERT_NE before it reads
    // pixels.
    static Image* load(const std::string& path) {
        Image* image = Image::create();
        return image->initWithFile(path) ? image : nullptr;
    }
    // Counts the direct entries of the folder, subfolders included, without descending into them.
    static size_t filesIn(const std::string& folder) {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            (void)entry;
            ++count;
        }
        return count;
    }

    TempDir dir;
};

// A read-back of a render target is premultiplied; the PNG must hold straight alpha.
TEST_F(ImageTest, PngRoundTripUnpremultiplies) {
    // Straight alpha is the stored value times 255 / 128 for the first pixel: 64 becomes 127.5 and
    // 32 becomes 63.75, hence 128 and 64 below with a tolerance of 1. The opaque second pixel has
    // to come back exactly.
    Image* image = raw(2, 1, {{64, 0, 32, 128}, {10, 20, 30, 255}}, true);
    std::string path = dir.path() + "shot.png";
    ASSERT_TRUE(image->saveToFile(path, true));
    Image* back = load(path);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->hasPremultipliedAlpha());
    ASSERT_EQ(back->getWidth(), 2);
    EXPECT_TRUE(colorNear(pixelAt(back, 0, 0), {128, 0, 64, 128}, 1));
    EXPECT_TRUE(colorNear(pixelAt(back, 1, 0), {10, 20, 30, 255}, 0));
    EXPECT_EQ(back->resolvedPath(), path);
    // One entry means that the save left no helper file beside the picture.
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST_F(ImageTest, JpegRoundTripKeepsColoursAndDropsAlpha) {
    std::vector<Color4B> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = y < 8 ? Color4B{200, 40, 40, 255} : Color4B{30, 60, 220, 255};
    }
    std::string path = dir.path() + "photo.jpg";
    ASSERT_TRUE(raw(16, 16, pixels, true)->saveToFile(path, false, 95));
    Image* back = load(path);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isOpaque());
    // The samples lie in rows 2 and 13, away from the colour edge at row 8 where lossy compression
    // blends the halves; the tolerance of 8 takes up the rest of the loss.
    EXPECT_TRUE(colorNear(pixelAt(back, 4, 2), {200, 40, 40, 255}, 8));
    EXPECT_TRUE(colorNear(pixelAt(back, 4, 13), {30, 60, 220, 255}, 8));
}

TEST_F(ImageTest, FailedSaveReportsFalseAndLeavesNoFile) {
    // This file is the single entry that the counts below expect, and it also blocks the second
    // case by standing where a folder is needed.
    writeTextFile(dir.path() + "a-file", "x");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing folder", dir.path() + "missing/out.png"},
        {"folder is a file", dir.path() + "a-file/out.png"},
        {"path is a folder", dir.path()},
    };
    Image* image = raw(1, 1, {{1, 2, 3, 255}}, false);
    for (const Case& c : cases) {
        for (bool png : {true, false}) {
            EXPECT_FALSE(image->saveToFile(c.path, png)) << c.name;
            EXPECT_EQ(filesIn(dir.path()), 1u) << c.name;
        }
    }
    // Where modes have no effect, as for root on POSIX systems, the save could succeed, so this
    // part runs only where they count. Read and execute rights stay on, since filesIn() still has
    // to list the folder.
    if (!modesAreIgnored(dir.path())) {
        std::string locked = dir.path() + "locked/";
        std::filesystem::create_directories(locked);
        std::filesystem::permissions(locked,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(image->saveToFile(locked + "out.png", true));
        EXPECT_EQ(filesIn(locked), 0u);
    }
    // An image that was never given pixels has nothing to write.
    EXPECT_FALSE(Image::create()->saveToFile(dir.path() + "empty.png", true));
}

TEST_F(ImageTest, MissingOrCorruptFilesLeaveAnEmptyImage) {
    // The text begins with the first four bytes of a PNG signature and then departs from it, so
    // the file resembles a PNG only at its very start.
    writeTextFile(dir.path() + "broken.png", "\x89PNG not really");
    for (const std::string& path : {dir.path() + "absent.png", dir.path() + "broken.png"}) {
        Image* image = Image::create();
        EXPECT_FALSE(image->initWithFile(path)) << path;
        EXPECT_EQ(image->getData(), nullptr) << path;
        EXPECT_EQ(image->getWidth(), 0) << path;
    }
    EXPECT_FALSE(Image::create()->initWithRawData(nullptr, 1, 1, false));
    // The buffer is valid here, which leaves the zero width as the reason for the refusal.
    const unsigned char one[4] = {0, 0, 0, 0};
    EXPECT_FALSE(Image::create()->initWithRawData(one, 0, 1, false));
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-2, 3}}) {
        Image* image = Image::create();
        EXPECT_FALSE(image->initWithSize(w, h, true)) << w << " x " << h;
        EXPECT_EQ(image->getData(), nullptr) << w << " x " << h;
    }
}

// Read-backs arrive bottom row first and are turned upright in place; the middle row of
// an odd height stays, and a single row is left as it is.
TEST_F(ImageTest, FlipRowsTurnsThePictureUpsideDown) {
    // Four distinct colours show a swap within a row as well as a swap of rows. In the first case
    // the rows ab, cd, ba become ba, cd, ab: the outer two trade places and keep their order from
    // left to right.
    const Color4B a{1, 2, 3, 4}, b{5, 6, 7, 8}, c{9, 10, 11, 12}, d{13, 14, 15, 16};
    struct Case {
        int w, h;
        std::vector<Color4B> before, after;
    };
    const Case cases[] = {
        {2, 3, {a, b, c, d, b, a}, {b, a, c, d, a, b}},
        {2, 2, {a, b, c, d}, {c, d, a, b}},
        {2, 1, {a, b}, {a, b}},
    };
    for (const Case& k : cases) {
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithSize(k.w, k.h, true));
        EXPECT_EQ(image->getDataLen(), k.before.size() * 4);
        EXPECT_TRUE(image->hasPremultipliedAlpha());
        // The copy reads getDataLen() bytes, four for each pixel, so a case must list exactly w *
        // h colours; 2 x 3 takes 24 bytes.
        std::memcpy(image->getData(), k.before.data(), image->getDataLen());
        image->flipRows();
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x)
                EXPECT_TRUE(colorNear(pixelAt(image, x, y), k.after[static_cast<size_t>(y * k.w + x)], 0))
                    << k.w << " x " << k.h << " at " << x << "," << y;
    }
}

TEST_F(ImageTest, PremultiplyAndOpacity) {
    Image* image = raw(2, 1, {{255, 128, 0, 128}, {9, 9, 9, 255}}, false);
    // One pixel with alpha 128 is enough to make the whole picture not opaque.
    EXPECT_FALSE(image->isOpaque());
    image->premultiplyAlpha();
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Green becomes 128 * 128 / 255, about 64, while red at 255 falls to the alpha value itself.
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), {128, 64, 0, 128}, 1));
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 0), {9, 9, 9, 255}, 0));
    // A second call must not darken again.
    image->premultiplyAlpha();
    // Multiplied twice, red would drop to about 64 and green to 32, far outside the tolerance.
    EXPECT_TRUE(colorNear(pixelAt(image, 0, 0), {128, 64, 0, 128}, 1));
    EXPECT_TRUE(raw(1, 1, {{1, 1, 1, 255}}, false)->isOpaque());
    // An empty picture does not count as opaque, although it holds no transparent pixel.
    EXPECT_FALSE(Image::create()->isOpaque());
}

}  // namespace

// Each pixel of a shrunk picture is the average of the area it covers, whole cells and
// parts of cells alike; a size it cannot shrink to leaves the picture as it was.
TEST_F(ImageTest, ShrinkAveragesTheAreaEachPixelCovers) {
    const Color4B red{240, 0, 0, 255}, blue{0, 0, 240, 255}, clear{0, 0, 0, 0}, white{255, 255, 255, 255};
    struct Case {
        const char* what;
        int w, h;
        std::vector<Color4B> before;
        int toW, toH;
        std::vector<Color4B> after;
    };
    // From 3 cells to 2, each new pixel covers 1.5 cells. The left one takes all of red and half
    // of blue: 240 / 1.5 = 160 red and 120 / 1.5 = 80 blue. The right one takes half of blue and
    // all of white: 255 / 1.5 = 170 and (120 + 255) / 1.5 = 250. Alpha is averaged like the
    // colours, so two white cells of four give 128 throughout.
    const Case cases[] = {
        {"2 x 2 blocks", 4, 2, {red, red, blue, blue, red, red, blue, blue}, 2, 1, {red, blue}},
        {"a third of a cell", 3, 1, {red, blue, white}, 2, 1, {{160, 0, 80, 255}, {170, 170, 250, 255}}},
        {"one pixel of all", 2, 2, {white, clear, clear, white}, 1, 1, {{128, 128, 128, 128}}},
        {"columns only",
         2,
         3,
         {red, blue, red, blue, red, blue},
         1,
         3,
         {{120, 0, 120, 255}, {120, 0, 120, 255}, {120, 0, 120, 255}}},
    };
    for (const Case& k : cases) {
        Image* image = raw(k.w, k.h, k.before, true);
        ASSERT_TRUE(image->shrinkTo(k.toW, k.toH)) << k.what;
        ASSERT_EQ(image->getWidth(), k.toW) << k.what;
        ASSERT_EQ(image->getHeight(), k.toH) << k.what;
        EXPECT_EQ(image->getDataLen(), k.after.size() * 4) << k.what;
        for (int y = 0; y < k.toH; ++y)
            for (int x = 0; x < k.toW; ++x)
                EXPECT_TRUE(colorNear(pixelAt(image, x, y), k.after[static_cast<size_t>(y * k.toW + x)], 1))
                    << k.what << " at " << x << "," << y;
    }
    Image* image = raw(2, 2, {red, blue, red, blue}, true);
    // Growing a single side is refused even when the other fits, and so are zero and negative
    // sides.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{2, 3}, std::pair{0, 1}, std::pair{1, -1}})
        EXPECT_FALSE(image->shrinkTo(w, h)) << w << " x " << h;
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_TRUE(colorNear(pixelAt(image, 1, 1), blue, 0));
    EXPECT_FALSE(Image::create()->shrinkTo(1, 1)) << "empty picture";
}
