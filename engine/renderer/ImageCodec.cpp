// Decoding and encoding of pictures through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/renderer/Image.h"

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
    // Pictures with alpha come out of the decoder as RGBA already: their surface becomes
    // the image, so the picture is held once on its way to the GPU.
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(decoded.get()) ||
        decoded->pitch != decoded->w * 4) {
        SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        decoded = std::move(converted);
        if (!decoded || SDL_MUSTLOCK(decoded.get()) || decoded->pitch != decoded->w * 4) {
            error = decoded ? "the converted picture has rows of another length" : SDL_GetError();
            return false;
        }
    }
    const int width = decoded->w, height = decoded->h;
    auto* pixels = static_cast<unsigned char*>(decoded->pixels);
    const std::shared_ptr<SDL_Surface> surface(decoded.release(), SDL_FreeSurface);
    adopt(std::shared_ptr<unsigned char>(surface, pixels), width, height);
    return true;
}

bool Image::encode(const std::vector<unsigned char>& rgba, bool isPNG, int jpegQuality,
                   std::vector<unsigned char>& encoded, std::string& error) const {
    // The encoders only read the surface's pixels.
    auto* pixels = const_cast<unsigned char*>(rgba.data());
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    MemoryWriter writer{&encoded, 0};
    SDL_RWops* rw = openMemoryWriter(&writer);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    int quality = jpegQuality < 1 ? 1 : jpegQuality > 100 ? 100 : jpegQuality;
    int result = isPNG ? IMG_SavePNG_RW(surface.get(), rw, 1) : IMG_SaveJPG_RW(surface.get(), rw, 1, quality);
    if (result != 0 || encoded.empty()) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
