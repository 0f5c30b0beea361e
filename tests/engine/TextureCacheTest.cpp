/*
 * Writes small one-colour pictures into a temporary folder, loads them through the shared texture
 * cache and checks size, scale, identity, lifetime, memory figures and recovery from a lost GL
 * context. Each picture has its own colour, so drawing a texture onto a single pixel tells which
 * file its content came from. Search paths decide which of two files with the same name is found,
 * so tests set them before loading. The cache, file utilities, log observer and autorelease pool
 * outlive a test; the fixture therefore restores or empties them afterwards.
 */
#include <gtest/gtest.h>

#include "GLTestEnvironment.h"
#include "TempDir.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using engine::Color4B;
using engine::FileUtils;
using engine::Texture2D;
using engine::TextureCache;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    // Remembers the shared file settings before changing them, so TearDown can put them back. The
    // hd picture has twice the pixels of its sd twin, while the third picture exists only in sd.
    void SetUp() override {
        files = FileUtils::getInstance();
        savedRoot = files->getResourceRoot();
        savedPaths = files->getSearchPaths();
        files->setResourceRoot(dir.path());
        writePicture("sd/pic.png", 2, 2, {200, 0, 0, 255});
        writePicture("hd/pic.png", 4, 4, {0, 200, 0, 255});
        writePicture("sd/only_sd.png", 3, 1, {0, 0, 200, 255});
    }
    // The observer has to go because a test may have installed a lambda that refers to its own
    // local variables. The pool is drained last, after the cache has given up its textures, so
    // objects waiting there do not reach the next test's counts.
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        files->setResourceRoot(savedRoot);
        files->setSearchPaths(savedPaths);
        engine::setLogObserver(nullptr);
        engine::AutoreleasePool::instance().drain();
    }
    // The folder is whatever precedes the last slash: "sd/pic.png" creates "sd" under the
    // temporary folder.
    void writePicture(const std::string& relative, int w, int h, Color4B color) {
        std::vector<Color4B> pixels(static_cast<size_t>(w) * h, color);
        files->createDirectory(dir.path() + relative.substr(0, relative.rfind('/')));
        engine::Image* image = engine::Image::create();
        image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), w, h, false);
        ASSERT_TRUE(image->saveToFile(dir.path() + relative, true));
    }
    // What a texture shows when drawn over a 1 x 1 target.
    Color4B drawn(Texture2D* texture) {
        engine::RenderTarget* target = engine::RenderTarget::create(1, 1);
        target->begin();
        // With blending disabled the texture's value replaces the target's pixel, alpha included,
        // so the result can be compared directly without a background mixed in.
        engine::Renderer::getInstance()->addQuad(gltest::quad(engine::Rect(0, 0, 1, 1)), texture, nullptr,
                                                 engine::BlendFunc::DISABLE);
        target->end();
        return pixelAt(target->readPixels(), 0, 0);
    }

    TempDir dir;
    FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(TextureCacheTest, HdPicturesGetContentScaleTwo) {
    struct Case {
        std::vector<std::string> searchPaths;
        const char* picture;
        int pixelsWide;
        float scale;
    } cases[] = {
        {{"hd/", "sd/"}, "pic.png", 4, 2.f},
        {{"sd/"}, "pic.png", 2, 1.f},
        {{"hd/", "sd/"}, "only_sd.png", 3, 1.f},
    };
    // The cache is not emptied between cases. The same name must still give a different texture
    // when the search paths lead to another file.
    for (const Case& c : cases) {
        files->setSearchPaths(c.searchPaths);
        Texture2D* texture = TextureCache::getInstance()->addImage(c.picture);
        ASSERT_NE(texture, nullptr) << c.picture;
        EXPECT_EQ(texture->getPixelsWide(), c.pixelsWide) << c.picture;
        EXPECT_FLOAT_EQ(texture->getContentScale(), c.scale) << c.picture;
        // Points are pixels divided by scale: 4 / 2 for the hd file and 2 / 1 for the sd file both
        // give 2.
        EXPECT_FLOAT_EQ(texture->getContentSize().width, c.pixelsWide / c.scale) << c.picture;
    }
    // hd and sd twins cover the same points.
    files->setSearchPaths({"hd/", "sd/"});
    Texture2D* hd = TextureCache::getInstance()->addImage("pic.png");
    files->setSearchPaths({"sd/"});
    Texture2D* sd = TextureCache::getInstance()->addImage("pic.png");
    EXPECT_NE(hd, sd);
    EXPECT_EQ(hd->getContentSize(), sd->getContentSize());
}

TEST_F(TextureCacheTest, LoadsOncePerFullPath) {
    files->setSearchPaths({"sd/"});
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("pic.png"), first);
    // A lookup works with the short name, resolved through the current search paths, and with the
    // full path.
    EXPECT_EQ(cache->getTextureForKey("pic.png"), first);
    EXPECT_EQ(cache->getTextureForKey(dir.path() + "sd/pic.png"), first);
    EXPECT_TRUE(colorNear(drawn(first), {200, 0, 0, 255}));
}

TEST_F(TextureCacheTest, MissingPictureGivesNullAndOneLogLine) {
    std::vector<std::string> lines;
    engine::setLogObserver([&](engine::LogLevel, const std::string& message) { lines.push_back(message); });
    writeTextFile(dir.path() + "sd/corrupt.png", "not a picture");
    files->setSearchPaths({"sd/"});
    // The file does not exist, so exactly one line is allowed. For the corrupt file below only the
    // last line is fixed, which leaves room for messages from decoding before it.
    EXPECT_EQ(TextureCache::getInstance()->addImage("nowhere.png"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "TEXTURE: cannot load nowhere.png");
    lines.clear();
    EXPECT_EQ(TextureCache::getInstance()->addImage("corrupt.png"), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "TEXTURE: cannot load corrupt.png");
}

TEST_F(TextureCacheTest, RemovesOnlyUnusedTextures) {
    files->setSearchPaths({"sd/"});
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* kept = cache->addImage("pic.png");
    Texture2D* dropped = cache->addImage("only_sd.png");
    ASSERT_TRUE(kept && dropped);
    // Releases what the pool still holds, so that temporary references do not make a texture look
    // used.
    engine::AutoreleasePool::instance().drain();
    // This extra reference is the only difference between the two textures, and it is what must
    // save the first one from the removal.
    kept->retain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("pic.png"), kept);
    EXPECT_EQ(cache->getTextureForKey("only_sd.png"), nullptr);
    cache->removeTexture(kept);
    EXPECT_EQ(cache->getTextureForKey("pic.png"), nullptr);
    // The cache has let go, leaving just the reference taken above; the release that follows ends
    // the texture's life.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(TextureCacheTest, WhiteTextureIsOpaqueWhite) {
    Texture2D* white = TextureCache::getInstance()->getWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->isOpaque());
    // The tolerance is zero, as even a slightly darker white would be rejected.
    EXPECT_TRUE(colorNear(drawn(white), {255, 255, 255, 255}, 0));
    // Emptying the cache must not replace the white texture: the same pointer comes back, so code
    // that holds it keeps a valid one.
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance()->getWhiteTexture(), white);
}

TEST_F(TextureCacheTest, TexturesComeBackAfterReload) {
    files->setSearchPaths({"sd/"});
    Texture2D* fromFile = TextureCache::getInstance()->addImage("pic.png");
    // This texture is built from pixels in memory, so there is no picture file to read again when
    // it is reloaded.
    Texture2D* fromData = gltest::texture(1, 1, {{10, 100, 50, 255}});
    ASSERT_TRUE(fromFile && fromData);
    ASSERT_TRUE(fromFile->reloadGL());
    ASSERT_TRUE(fromData->reloadGL());
    EXPECT_TRUE(colorNear(drawn(fromFile), {200, 0, 0, 255}));
    EXPECT_TRUE(colorNear(drawn(fromData), {10, 100, 50, 255}));
}

// The system may take the GL context while the app is away; deleting every texture
// behind the cache's back stands in for that here.
TEST_F(TextureCacheTest, ComingBackToTheForegroundRemakesTexturesOfALostContext) {
    TextureCache* cache = TextureCache::getInstance();
    files->setSearchPaths({"sd/"});
    engine::Image* image = engine::Image::create();
    const unsigned char teal[4] = {10, 100, 50, 255};
    ASSERT_TRUE(image->initWithRawData(teal, 1, 1, false));
    // Covers three origins: a file, an image stored under a key, and the built-in white texture.
    // Each needs its content again after the loss.
    const std::vector<Texture2D*> textures = {cache->addImage("pic.png"), cache->addImage(image, "teal"),
                                              cache->getWhiteTexture()};
    for (Texture2D* texture : textures) ASSERT_NE(texture, nullptr);
    std::vector<GLuint> names;
    for (Texture2D* texture : textures) names.push_back(texture->getName());

    // First return with the context intact. The names must stay the same, which shows that
    // textures are not remade needlessly.
    engine::Director::getInstance()->injectForeground();
    EXPECT_FALSE(Texture2D::anyLost());
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(textures[i]->getName(), names[i]) << "nothing lost, nothing made again";

    // The texture objects still hold these names, but GL no longer knows them, and that mismatch
    // is what has to be detected.
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    EXPECT_TRUE(Texture2D::anyLost());
    engine::Director::getInstance()->injectForeground();
    EXPECT_FALSE(Texture2D::anyLost());
    // A fresh name alone would not prove recovery, so the colours are checked too.
    EXPECT_TRUE(colorNear(drawn(textures[0]), {200, 0, 0, 255}));
    EXPECT_TRUE(colorNear(drawn(textures[1]), {10, 100, 50, 255}));
    EXPECT_TRUE(colorNear(drawn(textures[2]), {255, 255, 255, 255}));
}

// A picture shown smaller than its pixels is kept at the size shown, covering the same
// points; shown at its size or larger it is kept whole.
TEST_F(TextureCacheTest, ShrunkPicturesKeepTheirSizeInPoints) {
    files->setSearchPaths({"sd/"});
    writePicture("sd/wide.png", 8, 4, {40, 160, 80, 255});
    // Sizes are rounded and never fall below one pixel: at 0.2, 8 x 4 becomes 1.6 x 0.8 and is
    // kept as 2 x 1; at 0.01 it becomes 1 x 1. Scales of 1 and above keep 8 x 4.
    struct Case {
        float shownScale;
        int pixelsWide, pixelsHigh;
    } cases[] = {{0.5f, 4, 2}, {0.2f, 2, 1}, {0.01f, 1, 1}, {1.f, 8, 4}, {1.5f, 8, 4}};
    TextureCache* cache = TextureCache::getInstance();
    for (const Case& c : cases) {
        // Without this the texture of the previous case would be returned at its old size.
        cache->removeTextureForKey("wide.png");
        Texture2D* texture = cache->addImageShrunk("wide.png", c.shownScale);
        ASSERT_NE(texture, nullptr) << c.shownScale;
        EXPECT_EQ(texture->getPixelsWide(), c.pixelsWide) << c.shownScale;
        EXPECT_EQ(texture->getPixelsHigh(), c.pixelsHigh) << c.shownScale;
        // The content scale follows the width, so the width is exact: 2 pixels at scale 0.25 are 8
        // points. The height can drift through rounding: the 1 x 1 case has scale 0.125 and is 8
        // points high instead of 4, within its one-pixel tolerance of 8.
        EXPECT_FLOAT_EQ(texture->getContentSize().width, 8.f) << c.shownScale;
        // The height to within one of its pixels.
        EXPECT_NEAR(texture->getContentSize().height, 4.f, 1.f / texture->getContentScale()) << c.shownScale;
        EXPECT_TRUE(colorNear(drawn(texture), {40, 160, 80, 255})) << c.shownScale;
    }
    // The same key, whoever asks: the size the first asked for stays.
    cache->removeTextureForKey("wide.png");
    Texture2D* shrunk = cache->addImageShrunk("wide.png", 0.5f);
    EXPECT_EQ(cache->addImage("wide.png"), shrunk);
    // Made again after a lost context, it is shrunk again.
    ASSERT_TRUE(shrunk->reloadGL());
    EXPECT_EQ(shrunk->getPixelsWide(), 4);
    EXPECT_TRUE(colorNear(drawn(shrunk), {40, 160, 80, 255}));
}

TEST_F(TextureCacheTest, UploadPremultipliesStraightAlpha) {
    Texture2D* translucent = gltest::texture(1, 1, {{200, 100, 0, 128}}, false);
    EXPECT_FALSE(translucent->isOpaque());
    // Colour is multiplied by alpha / 255: 200 x 128 / 255 is about 100 and 100 x 128 / 255 about
    // 50, while alpha stays 128. The tolerance of 1 allows for rounding.
    EXPECT_TRUE(colorNear(drawn(translucent), {100, 50, 0, 128}, 1));
}

}  // namespace

// The memory figures count what each picture, texture and target holds, and nothing once
// they are gone: a decoded picture is let go at its upload.
TEST_F(TextureCacheTest, CountsTheBytesOfPicturesTexturesAndTargets) {
    files->setSearchPaths({"sd/"});
    // Clears leftovers before the starting figures are taken. The checks compare against those
    // figures because other textures may be alive already.
    engine::AutoreleasePool::instance().drain();
    const size_t pictures = Texture2D::pictureBytes(), targets = Texture2D::targetBytes();
    const size_t decoded = engine::Image::liveBytes();

    engine::Image* image = engine::Image::create();
    image->retain();
    ASSERT_TRUE(image->initWithFile("only_sd.png"));
    // Four bytes a pixel: the 3 x 1 picture adds 12.
    EXPECT_EQ(engine::Image::liveBytes(), decoded + 3 * 1 * 4);
    image->release();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Image::liveBytes(), decoded);

    Texture2D* texture = TextureCache::getInstance()->addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    // The returned name is not needed; asking for it makes sure the texture has one before the
    // figures are read.
    texture->getName();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture2D::pictureBytes(), pictures + 2 * 2 * 4);
    EXPECT_EQ(engine::Image::liveBytes(), decoded);

    engine::RenderTarget* target = engine::RenderTarget::create(5, 3);
    ASSERT_NE(target, nullptr);
    target->retain();
    // A 5 x 3 target adds 60 bytes to the target figure and must leave the picture figure at the
    // 16 bytes of the 2 x 2 texture.
    EXPECT_EQ(Texture2D::targetBytes(), targets + 5 * 3 * 4);
    EXPECT_EQ(Texture2D::pictureBytes(), pictures + 2 * 2 * 4);
    target->release();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture2D::targetBytes(), targets);

    // The cache's reference and any left in the pool both have to go before the bytes are given
    // back.
    TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(Texture2D::pictureBytes(), pictures);
}
