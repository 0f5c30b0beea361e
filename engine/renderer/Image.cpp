#include "renderer/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL stream that appends to a byte vector, so encoders write to memory and the file
// is written in one checked step.
struct MemoryWriter {
    std::vector<unsigned char>* bytes;
    size_t position;
};

MemoryWriter* writerOf(SDL_RWops* rw) {
    return static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL writerSize(SDL_RWops* rw) {
    return static_cast<Sint64>(writerOf(rw)->bytes->size());
}

Sint64 SDLCALL writerSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryWriter* w = writerOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(w->position)
                                          : static_cast<Sint64>(w->bytes->size());
    Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before start");
    w->position = static_cast<size_t>(target);
    return target;
}

size_t SDLCALL writerRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL writerWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryWriter* w = writerOf(rw);
    size_t length = size * count;
    if (w->position + length > w->bytes->size()) w->bytes->resize(w->position + length);
    std::memcpy(w->bytes->data() + w->position, data, length);
    w->position += length;
    return count;
}

int SDLCALL writerClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* openMemoryWriter(MemoryWriter* writer) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = writerSize;
    rw->seek = writerSeek;
    rw->read = writerRead;
    rw->write = writerWrite;
    rw->close = writerClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = writer;
    return rw;
}

}  // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

void Image::reset() {
    _data.clear();
    _width = _height = 0;
    _premultiplied = false;
    _resolvedPath.clear();
}

bool Image::initWithFile(const std::string& path) {
    reset();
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
    _resolvedPath = full;
    return true;
}

bool Image::initWithData(const unsigned char* data, size_t length) {
    std::string error;
    if (decode(data, length, error)) return true;
    logError("IMAGE: cannot decode picture data: %s", error.c_str());
    return false;
}

bool Image::decode(const unsigned char* data, size_t length, std::string& error) {
    reset();
    if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) {
        error = "no data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SurfacePtr decoded(IMG_Load_RW(rw, 1));
    if (!decoded) {
        error = IMG_GetError();
        return false;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        error = SDL_GetError();
        return false;
    }
    _width = rgba->w;
    _height = rgba->h;
    size_t rowBytes = static_cast<size_t>(_width) * 4;
    _data.resize(rowBytes * static_cast<size_t>(_height));
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < _height; ++y) {
        std::memcpy(_data.data() + rowBytes * y, pixels + static_cast<size_t>(rgba->pitch) * y, rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    reset();
    if (!rgba || width <= 0 || height <= 0) {
        logError("IMAGE: raw data needs pixels and a positive size (%d x %d)", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _data.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    _premultiplied = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (_premultiplied) return;
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        unsigned a = _data[i + 3];
        if (a == 255) continue;
        // +127 rounds to nearest, matching how GL blends 8-bit values.
        _data[i] = static_cast<unsigned char>((_data[i] * a + 127) / 255);
        _data[i + 1] = static_cast<unsigned char>((_data[i + 1] * a + 127) / 255);
        _data[i + 2] = static_cast<unsigned char>((_data[i + 2] * a + 127) / 255);
    }
    _premultiplied = true;
}

bool Image::isOpaque() const {
    if (_data.empty()) return false;
    for (size_t i = 3; i < _data.size(); i += 4) {
        if (_data[i] != 255) return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& absPath, bool isPNG, int jpegQuality) const {
    if (_data.empty()) {
        logError("IMAGE: nothing to save to %s", absPath.c_str());
        return false;
    }
    // PNG keeps straight alpha; JPEG has no alpha, so it gets the colour as composited
    // over black, which is what premultiplied values are.
    std::vector<unsigned char> pixels = _data;
    if (isPNG && _premultiplied) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            if (a == 255 || a == 0) continue;
            for (int c = 0; c < 3; ++c) {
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
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), _width, _height, 32, _width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        logError("IMAGE: cannot save %s: %s", absPath.c_str(), SDL_GetError());
        return false;
    }
    std::vector<unsigned char> encoded;
    MemoryWriter writer{&encoded, 0};
    SDL_RWops* rw = openMemoryWriter(&writer);
    if (!rw) {
        logError("IMAGE: cannot save %s: %s", absPath.c_str(), SDL_GetError());
        return false;
    }
    int quality = jpegQuality < 1 ? 1 : jpegQuality > 100 ? 100 : jpegQuality;
    int result = isPNG ? IMG_SavePNG_RW(surface.get(), rw, 1) : IMG_SaveJPG_RW(surface.get(), rw, 1, quality);
    if (result != 0 || encoded.empty()) {
        logError("IMAGE: cannot encode %s: %s", absPath.c_str(), IMG_GetError());
        return false;
    }
    if (!FileUtils::getInstance()->writeDataToFile(encoded, absPath)) {
        logError("IMAGE: cannot write %s", absPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
