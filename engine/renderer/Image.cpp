/*
 * Holds one RGBA picture and the operations on it: filling it from a file, encoded bytes or raw
 * pixels, changing it in place, and encoding it for saving. The init paths first empty the image
 * through reset(), so a failed one leaves no old picture behind. Pixel buffers are installed by
 * adopt(), which also keeps the process-wide byte count in step with _length.
 */
#include "engine/renderer/Image.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/PictureWriter.h"

namespace engine {

namespace {
// Pictures are decoded on the worker thread too.
std::atomic<size_t> gLiveBytes{0};
}  // namespace

Image* Image::create() {
    return finishCreate(new Image());
}

Image::~Image() {
    gLiveBytes -= _length;
}

size_t Image::liveBytes() {
    return gLiveBytes;
}

void Image::adopt(std::shared_ptr<unsigned char> pixels, int width, int height) {
    // The old length leaves the count before it is overwritten; the destructor later subtracts
    // whatever length is current.
    gLiveBytes -= _length;
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
    // The cast comes first so the product is not computed in int: 30000 x 30000 x 4 is
    // 3,600,000,000, more than a 32-bit int holds.
    _length = _pixels ? static_cast<size_t>(width) * height * 4 : 0;
    gLiveBytes += _length;
}

void Image::reset() {
    adopt(nullptr, 0, 0);
    _premultiplied = false;
    _resolvedPath.clear();
}

bool Image::initWithFile(const std::string& path) {
    reset();
    PictureWriter::instance().waitFor(path);
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logError("IMAGE: file not found: %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(full);
    if (bytes.empty()) {
        logError("IMAGE: cannot read %s", full.c_str());
        return false;
    }
    std::string error;
    if (!decode(bytes.data(), bytes.size(), error)) {
        logError("IMAGE: cannot decode %s: %s", full.c_str(), error.c_str());
        return false;
    }
    // Set after decoding, because decode() calls reset(), which clears the path.
    _resolvedPath = full;
    return true;
}

bool Image::initWithData(const unsigned char* data, size_t length) {
    std::string error;
    // No reset() is needed here, since decode() begins with one even when it then rejects the
    // data.
    if (decode(data, length, error)) return true;
    logError("IMAGE: cannot decode picture data: %s", error.c_str());
    return false;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    // `rgba` must not point into this image's own pixels, which are let go here before the copy is
    // made.
    reset();
    if (!rgba || width <= 0 || height <= 0) {
        logError("IMAGE: raw data needs pixels and a positive size (%d x %d)", width, height);
        return false;
    }
    const size_t length = static_cast<size_t>(width) * height * 4;
    // Memory from new[] needs delete[], which a shared_ptr to a single element type would not use
    // by default.
    std::shared_ptr<unsigned char> pixels(new unsigned char[length], std::default_delete<unsigned char[]>());
    std::memcpy(pixels.get(), rgba, length);
    adopt(std::move(pixels), width, height);
    _premultiplied = premultiplied;
    return true;
}

bool Image::initWithSize(int width, int height, bool premultiplied) {
    reset();
    if (width <= 0 || height <= 0) {
        logError("IMAGE: a picture needs a positive size (%d x %d)", width, height);
        return false;
    }
    const size_t length = static_cast<size_t>(width) * height * 4;
    adopt(std::shared_ptr<unsigned char>(new unsigned char[length], std::default_delete<unsigned char[]>()),
          width, height);
    _premultiplied = premultiplied;
    return true;
}

void Image::flipRows() {
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    unsigned char* data = _pixels.get();
    // Swaps pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays. An
    // empty image starts with bottom at -1, so nothing is touched.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data + rowBytes * top, data + rowBytes * (top + 1), data + rowBytes * bottom);
}

void Image::premultiplyAlpha() {
    // A second pass would darken the colours again, so the flag makes repeated calls harmless.
    if (_premultiplied) return;
    unsigned char* data = _pixels.get();
    for (size_t i = 0; i + 3 < _length; i += 4) {
        unsigned a = data[i + 3];
        if (a == 255) continue;
        // +127 rounds to nearest, matching how GL blends 8-bit values.
        data[i] = static_cast<unsigned char>((data[i] * a + 127) / 255);
        // For example, 201 at alpha 128 gives 25855 / 255 = 101, where plain division would give
        // 100.
        data[i + 1] = static_cast<unsigned char>((data[i + 1] * a + 127) / 255);
        data[i + 2] = static_cast<unsigned char>((data[i + 2] * a + 127) / 255);
    }
    _premultiplied = true;
}

bool Image::isOpaque() const {
    if (_length == 0) return false;
    const unsigned char* data = _pixels.get();
    for (size_t i = 3; i < _length; i += 4) {
        if (data[i] != 255) return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& absPath, bool isPNG, int jpegQuality) const {
    std::vector<unsigned char> encoded;
    // Encoding finishes in memory before the file is touched, and encodeForFile has already logged
    // its own failure.
    if (!encodeForFile(isPNG, encoded, absPath, jpegQuality)) return false;
    if (!FileUtils::getInstance()->writeDataToFile(encoded, absPath)) {
        logError("IMAGE: cannot write %s", absPath.c_str());
        return false;
    }
    return true;
}

bool Image::encodeForFile(bool isPNG, std::vector<unsigned char>& encoded, const std::string& absPath,
                          int jpegQuality) const {
    // encode() writes from position 0 and never shrinks the vector, so older, longer contents
    // would leave a tail after the new picture.
    encoded.clear();
    if (_length == 0) {
        logError("IMAGE: nothing to save to %s", absPath.c_str());
        return false;
    }
    // PNG keeps straight alpha; JPEG has no alpha, so it gets the colour as composited
    // over black, which is what premultiplied values are.
    std::vector<unsigned char> pixels(_pixels.get(), _pixels.get() + _length);
    // The conversions below work on the copy, leaving the image itself unchanged. Straight PNG
    // input and premultiplied JPEG input already have the right form and skip both branches.
    if (isPNG && _premultiplied) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            // Alpha 255 would change nothing, and alpha 0 would divide by zero.
            if (a == 255 || a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                // Adding a / 2 rounds to nearest: 101 at alpha 128 gives 25819 / 128 = 201. Colour
                // above its alpha overshoots, as 200 at alpha 100 gives 510, hence the clamp to
                // 255.
                unsigned v = (pixels[i + c] * 255u + a / 2) / a;
                pixels[i + c] = static_cast<unsigned char>(v > 255 ? 255 : v);
            }
        }
    } else if (!isPNG && !_premultiplied) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            for (int c = 0; c < 3; ++c)
                pixels[i + c] = static_cast<unsigned char>((pixels[i + c] * a + 127) / 255);
        }
    }
    std::string error;
    if (!encode(pixels, isPNG, jpegQuality, encoded, error)) {
        logError("IMAGE: cannot encode %s: %s", absPath.c_str(), error.c_str());
        // A failed encoder may already have written some bytes, and callers are promised an empty
        // vector.
        encoded.clear();
        return false;
    }
    return true;
}

}  // namespace engine
