/*
 * Builds one small noisy picture in memory, encodes it as JPEG and as PNG, and decodes both, whole
 * and cut to two thirds, through engine::Image and through SDL_image. SDL_image's result decides
 * what is expected: whether the decode succeeds at all, then the size, then the bytes. The SDL
 * surfaces are freed by hand, while the engine images wait for the autorelease pool, drained after
 * the last case.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"

namespace {

// JPEG and opaque PNG pictures decode straight into RGBA; each must give exactly the bytes
// of SDL_image's decode converted to RGBA, for pictures of odd sizes with colour changing
// from texel to texel (chroma subsampling and its smoothing at work), cut short or not.
TEST(PictureDecode, DirectDecodesMatchSdlImageByteForByte) {
    const int w = 37, h = 23;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(source, nullptr);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond 37 * 3 = 111 bytes.
        auto* row = static_cast<unsigned char*>(source->pixels) + y * source->pitch;
        for (int x = 0; x < w * 3; ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = static_cast<unsigned char>((x * 7 + y * 11) / 2 + (noise >> 27));
        }
    }
    auto encoded = [&](bool png) {
        std::vector<unsigned char> bytes(1 << 16);
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        int result = png ? IMG_SavePNG_RW(source, rw, 0) : IMG_SaveJPG_RW(source, rw, 0, 90);
        // The write position is the encoded length, so it must be read before the stream is
        // closed. A failed save gives an empty vector, which the size checks below catch.
        bytes.resize(result == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
        SDL_RWclose(rw);
        return bytes;
    };
    const std::vector<unsigned char> jpeg = encoded(false), png = encoded(true);
    SDL_FreeSurface(source);
    ASSERT_GT(jpeg.size(), 100u);
    ASSERT_GT(png.size(), 100u);
    // Byte 25 is the colour type: 8 bytes of signature, 8 of chunk length and name, 8 of width and
    // height, 1 of bit depth come before it.
    ASSERT_EQ(png[25], 2) << "the PNG must hold RGB rows without alpha";
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"jpeg", jpeg},
        {"jpeg cut short", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3)},
        {"opaque png", png},
        {"opaque png cut short", std::vector<unsigned char>(png.begin(), png.begin() + png.size() * 2 / 3)},
    };
    for (const Case& c : cases) {
        SDL_Surface* reference =
            IMG_Load_RW(SDL_RWFromConstMem(c.bytes.data(), static_cast<int>(c.bytes.size())), 1);
        SDL_Surface* rgba =
            reference ? SDL_ConvertSurfaceFormat(reference, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(reference);
        engine::Image* image = engine::Image::create();
        const bool decoded = image->initWithData(c.bytes.data(), c.bytes.size());
        // A cut file may be refused or decoded in part; either is right as long as both decoders
        // agree.
        ASSERT_EQ(decoded, rgba != nullptr) << c.name;
        if (!rgba) continue;
        ASSERT_EQ(image->getWidth(), w) << c.name;
        ASSERT_EQ(image->getHeight(), h) << c.name;
        // Without padding (37 * 4 = 148 bytes a row) the whole picture can be compared as one
        // block.
        ASSERT_EQ(rgba->pitch, w * 4) << c.name;
        EXPECT_EQ(std::memcmp(image->getData(), rgba->pixels, image->getDataLen()), 0) << c.name;
        SDL_FreeSurface(rgba);
    }
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
