#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A decoded picture in memory: RGBA8888, 4 bytes a pixel, top row first. Decoded
// files start non-premultiplied; read-backs of render targets are premultiplied.
class Image : public Ref {
public:
    // Empty image (0 x 0), auto-released; never null.
    static Image* create();

    // Resolves `path` through FileUtils and decodes it (PNG or JPEG). False (and one
    // "IMAGE:" log line) when the file is missing or cannot be decoded; the image is
    // then left empty.
    bool initWithFile(const std::string& path);
    // Decodes an encoded PNG/JPEG held in memory. False and logged on failure.
    bool initWithData(const unsigned char* data, size_t length);
    // Copies w * h * 4 bytes of RGBA, top row first. False for a null pointer or a
    // size that is not positive.
    bool initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied);
    // w * h * 4 bytes of pixels, not yet set, for the caller to fill in place (getData()):
    // a read-back lands in the image itself instead of in a buffer copied afterwards.
    // False for a size that is not positive.
    bool initWithSize(int width, int height, bool premultiplied);
    // Turns the picture upside down in place (GL reads pixels back bottom row first).
    void flipRows();
    // Shrinks the picture to width x height, each new pixel the average of the area of the
    // old ones it covers (premultiply first where alpha varies, so clear texels add no
    // colour). False, with the picture unchanged, for an empty picture or a size that is not
    // positive or larger than the picture's.
    bool shrinkTo(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Null when empty. Owned by the image.
    const unsigned char* getData() const { return _pixels.get(); }
    unsigned char* getData() { return _pixels.get(); }
    size_t getDataLen() const { return _length; }

    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // Multiplies colour by alpha in place; does nothing when already premultiplied.
    void premultiplyAlpha();
    // True when every pixel has alpha 255 (an empty image is not opaque).
    bool isOpaque() const;

    // Encodes as PNG (colour un-premultiplied first) or JPEG (no alpha) and writes it
    // through a temporary file in the same folder that is renamed over `absPath`, so
    // a failed save leaves no partial file. False and logged on any failure.
    bool saveToFile(const std::string& absPath, bool isPNG, int jpegQuality = 90) const;
    // The bytes saveToFile would write, in `encoded`; `absPath` only names the picture in
    // the log. False (and logged, `encoded` empty) when it cannot be encoded.
    bool encodeForFile(bool isPNG, std::vector<unsigned char>& encoded, const std::string& absPath,
                       int jpegQuality = 90) const;

    // Full path the picture was loaded from; empty when it did not come from a file.
    const std::string& resolvedPath() const { return _resolvedPath; }

    // Bytes of pixels all live images hold now (memory figures). Any thread.
    static size_t liveBytes();

private:
    Image() = default;
    ~Image() override;
    void reset();
    // Takes `pixels` (width * height * 4 bytes, owned through the pointer, so a decoder's
    // own buffer is kept instead of copied) as the image's.
    void adopt(std::shared_ptr<unsigned char> pixels, int width, int height);
    // The codec of the platform (ImageCodec.cpp): RGBA in, PNG or JPEG bytes out.
    bool decode(const unsigned char* data, size_t length, std::string& error);
    bool encode(const std::vector<unsigned char>& rgba, bool isPNG, int jpegQuality,
                std::vector<unsigned char>& encoded, std::string& error) const;

    std::shared_ptr<unsigned char> _pixels;
    size_t _length = 0;
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    std::string _resolvedPath;
};

}  // namespace engine
