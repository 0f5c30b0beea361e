/*
 * Builds small pictures in memory, turns them into engine textures, sprites or PNG files, and
 * reads a painted canvas back into the same form for comparison. DabModel repeats on the CPU what
 * a single dab does, so a test can apply the same dabs to a Picture and to a node and pass both to
 * picturesNear. Pictures are stored top row first while dab positions have y pointing up, so the
 * model flips rows as it writes. The two recorders collect engine messages through observers that
 * stay set for the recorder's lifetime.
 */
#include "ScribbleTestSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Scribble/ScribbleNode.h"
#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

using engine::Color4B;

namespace scribbletest {

Picture::Picture(int w, int h, Color4B fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Clamping comes before indexing, so (-3, 200) on a 128 x 128 picture reads column 0 of row 127.
// The picture needs at least one pixel, since std::clamp requires its low bound not to exceed its
// high one.
Color4B Picture::at(int x, int yFromTop) const {
    x = std::clamp(x, 0, width - 1);
    yFromTop = std::clamp(yFromTop, 0, height - 1);
    return pixels[static_cast<size_t>(yFromTop) * width + x];
}

namespace {
Picture roundBrush(float hardRadius, float softRadius, uint8_t softAlpha) {
    Picture brush(kBrushSize, kBrushSize);
    const float centre = kBrushSize / 2.f;
    for (int y = 0; y < kBrushSize; ++y) {
        for (int x = 0; x < kBrushSize; ++x) {
            // Distances run from texel centres: on row 32, texel 51 is about 19.5 from the centre
            // and is hard for radius 20, while texel 52 is about 20.5 away and falls in the rim.
            const float r = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            uint8_t a = r <= hardRadius ? 255 : (r <= softRadius ? softAlpha : 0);
            // White premultiplied by its alpha has the same value in all four channels.
            brush(x, y) = {a, a, a, a};
        }
    }
    return brush;
}

// Rounds to nearest, so a byte divided by 255 comes back unchanged; clamping first keeps the cast
// in range.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}
}  // namespace

Picture softBrush() {
    return roundBrush(20.f, 30.f, 128);
}

Picture dotBrush() {
    // Texel centres 31.5 and 32.5 lie within 1 of the centre (32, 32) on each axis.
    Picture brush(kBrushSize, kBrushSize);
    for (int y = 31; y <= 32; ++y) {
        for (int x = 31; x <= 32; ++x) brush(x, y) = {255, 255, 255, 255};
    }
    return brush;
}

Picture quadrants(int width, int height, Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                  Color4B bottomRight) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division gives the odd column or row to the right or bottom: a width of 5
            // has 2 left columns and 3 right ones.
            const bool left = x < width / 2, top = y < height / 2;
            picture(x, y) = top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
        }
    }
    return picture;
}

Picture halves(int width, int height, Color4B left, Color4B right) {
    return quadrants(width, height, left, right, left, right);
}

engine::Texture2D* texture(const Picture& picture) {
    engine::Image* image = engine::Image::create();
    // The cast relies on Color4B being four packed bytes in r, g, b, a order, the same layout
    // readCanvas unpacks.
    image->initWithRawData(reinterpret_cast<const unsigned char*>(picture.pixels.data()), picture.width,
                           picture.height, true);
    engine::Texture2D* t = engine::Texture2D::createWithImage(image);
    if (t) t->setAliasTexParameters();
    return t;
}

engine::Sprite* sprite(const Picture& picture) {
    return engine::Sprite::createWithTexture(texture(picture));
}

bool savePng(const Picture& picture, const std::string& path) {
    engine::Image* image = engine::Image::create();
    image->initWithRawData(reinterpret_cast<const unsigned char*>(picture.pixels.data()), picture.width,
                           picture.height, true);
    return image->saveToFile(path, true);
}

Picture readCanvas(ScribbleNode* node) {
    engine::Image* image = node->getCanvas()->newImage();
    Picture picture;
    // Without an image the result is a 0 x 0 picture, which picturesNear reports as a size
    // mismatch.
    if (!image) return picture;
    picture = Picture(image->getWidth(), image->getHeight());
    const unsigned char* data = image->getData();
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    }
    return picture;
}

// Walks the canvas pixels whose centres lie under the brush, drops those that a threshold or the
// shape rejects, and overwrites the rest. Rejected pixels keep what earlier dabs left there.
void DabModel::dab(Picture& canvas, engine::Vec2 p) const {
    const float bw = static_cast<float>(brush.width), bh = static_cast<float>(brush.height);
    const float left = p.x - bw / 2.f, top = p.y + bh / 2.f;
    const Picture& placer = shape ? *shape : target;
    const engine::Vec2 placedAt = shape ? shapePosition : targetPosition;
    const float pw = static_cast<float>(placer.width), ph = static_cast<float>(placer.height);
    // The placer texel under the brush's top left corner, with y counted down. For a 128 x 128
    // target centred on (64, 64) and a 64 x 64 brush, a dab at (64, 84) gives x = 0 + 64 - 32 = 32
    // and y = 128 - (20 + 64 + 32) = 12.
    const engine::Vec2 offset((p.x - placedAt.x) + pw / 2.f - bw / 2.f,
                              ph - ((p.y - placedAt.y) + ph / 2.f + bh / 2.f));
    for (int j = 0; j < canvas.height; ++j) {
        const float cy = j + 0.5f;
        // Half-open bounds on both axes make a 64-wide brush cover exactly 64 pixels: a dab at x =
        // 64 takes columns 32 to 95.
        if (cy < top - bh || cy >= top) continue;
        for (int i = 0; i < canvas.width; ++i) {
            const float cx = i + 0.5f;
            if (cx < left || cx >= left + bw) continue;
            const float u = (cx - left) / bw, v = (top - cy) / bh;
            // v reaches 1 when a pixel centre lies exactly on the brush's lower edge; at() then
            // clamps the index to the last row.
            const Color4B b = brush.at(static_cast<int>(u * bw), static_cast<int>(v * bh));
            // Equality is rejected here, so a threshold of 0 still drops fully transparent brush
            // texels. The target test below keeps equality, so there 0 lets transparent target
            // texels through.
            if (b.a / 255.f <= brushThreshold) continue;
            // These can fall outside the placer, where at() repeats its edge texel.
            const float sx = offset.x + u * bw, sy = offset.y + v * bh;
            engine::Color4F t;
            if (shape) {
                if (useColor) {
                    t = color;
                } else {
                    t = engine::Color4F(
                        target.at(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
                }
                // Any non-zero shape alpha lets the pixel through at full strength; the mask clips
                // but does not fade. targetThreshold plays no part when a shape is set.
                if (shape->at(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))).a == 0)
                    continue;
            } else {
                t = engine::Color4F(
                    target.at(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
                if (t.a < targetThreshold) continue;
            }
            // Graded output scales alpha alone, by half the distance from the brush's top left
            // corner in u, v units. At u = v = 0.5 the factor is about 0.354, turning alpha 255
            // into 90.
            if (!solid) t.a *= std::sqrt(u * u + v * v) / 2.f;
            // j counts rows from the bottom, the picture from the top.
            Color4B& out = canvas(i, canvas.height - 1 - j);
            out =
                type == 1 ? Color4B(0, 0, 0, 0) : Color4B(toByte(t.r), toByte(t.g), toByte(t.b), toByte(t.a));
        }
    }
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance) {
    // Widened to int so that differences can go negative and the message prints numbers instead of
    // characters.
    const int pairs[4][2] = {
        {actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}, {actual.a, expected.a}};
    for (const auto& pair : pairs) {
        if (std::abs(pair[0] - pair[1]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << "), want (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult picturesNear(const Picture& actual, const Picture& expected, int tolerance) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", want "
                                             << expected.width << " x " << expected.height;
    }
    std::ostringstream report;
    int wrong = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            auto near = colorNear(actual.at(x, y), expected.at(x, y), tolerance);
            if (near) continue;
            // Every mismatch is counted, but only the first five are described, to keep the
            // failure readable.
            if (++wrong <= 5) report << "\n  pixel (" << x << ", " << y << " from top): " << near.message();
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ" << report.str();
}

AssertRecorder::AssertRecorder() {
    // The lambda holds this, so the recorder must stay at one address until its destructor clears
    // the observer.
    engine::setAssertObserver([this](const std::string& message) { _messages.push_back(message); });
}

AssertRecorder::~AssertRecorder() {
    engine::setAssertObserver(nullptr);
}

bool AssertRecorder::saw(const std::string& message) const {
    // Matches a whole message, not a part of one.
    return std::find(_messages.begin(), _messages.end(), message) != _messages.end();
}

LogRecorder::LogRecorder() {
    engine::setLogObserver([this](engine::LogLevel, const std::string& line) { _lines.push_back(line); });
}

LogRecorder::~LogRecorder() {
    engine::setLogObserver(nullptr);
}

bool LogRecorder::saw(const std::string& message) const {
    return std::find(_lines.begin(), _lines.end(), message) != _lines.end();
}

}  // namespace scribbletest
