// Decoding and encoding of pictures: JPEG and opaque PNG straight into RGBA through libjpeg
// and libpng, every other picture and all encoding through SDL_image.
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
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

// Where a decoder left its picture: w * h * 4 bytes of RGBA from std::malloc, or nothing
// (with a message when the data was broken, empty when the decoder does not take this kind).
struct Decoded {
    unsigned char* pixels;
    int width;
    int height;
    char message[JMSG_LENGTH_MAX];
};

bool isJpeg(const unsigned char* data, size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char* message;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void jpegWarning(j_common_ptr, int) {}

// The colour conversion into four bytes a pixel is libjpeg-turbo's RGB one with the alpha
// byte added, so the picture is never held as RGB and copied. Only plain values live in
// this frame, since a broken file leaves it through longjmp.
void decodeJpeg(const unsigned char* data, size_t length, Decoded& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegWarning;
    errors.message = out.message;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(errors.jump)) {
        std::free(pixels);
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3) {
        jpeg_destroy_decompress(&info);
        return;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!pixels) {
        std::snprintf(out.message, sizeof out.message, "no memory for the picture");
        jpeg_destroy_decompress(&info);
        return;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels = pixels;
    jpeg_destroy_decompress(&info);
}

bool isPng(const unsigned char* data, size_t length) {
    return length >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

struct PngSource {
    const unsigned char* data;
    size_t length;
    size_t position;
};

void pngRead(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->length - source->position) png_error(png, "the picture ends early");
    std::memcpy(into, source->data + source->position, count);
    source->position += count;
}

void pngFailed(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), JMSG_LENGTH_MAX, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// An opaque picture of 8-bit RGB rows gets its alpha byte added as each row is read;
// pictures with alpha already come out of SDL_image as RGBA without a copy, and the rarer
// kinds (palettes, grey, 16 bits, interlacing, a transparent colour) go through it too.
void decodeOpaquePng(const unsigned char* data, size_t length, Decoded& out) {
    PngSource source{data, length, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out.message, pngFailed, pngWarning);
    if (!png) return;
    png_infop info = png_create_info_struct(png);
    unsigned char* volatile pixels = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "the rows have another length");
    pixels = static_cast<unsigned char*>(std::malloc(stride * height));
    if (!pixels) png_error(png, "no memory for the picture");
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + stride * y, nullptr);
    png_read_end(png, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = pixels;
    png_destroy_read_struct(&png, &info, nullptr);
}

}  // namespace

bool Image::decode(const unsigned char* data, size_t length, std::string& error) {
    reset();
    if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) {
        error = "no data";
        return false;
    }
    Decoded direct{nullptr, 0, 0, ""};
    if (isJpeg(data, length)) {
        decodeJpeg(data, length, direct);
    } else if (isPng(data, length)) {
        decodeOpaquePng(data, length, direct);
    }
    if (direct.pixels) {
        adopt(std::shared_ptr<unsigned char>(direct.pixels, std::free), direct.width, direct.height);
        return true;
    }
    if (direct.message[0]) {
        error = direct.message;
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
