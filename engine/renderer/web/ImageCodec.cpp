// Decoding and encoding of pictures through stb_image and stb_image_write.
#include <climits>
#include <memory>

#include "engine/renderer/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Output callback for the encoder, which may deliver a picture in several parts; each is added at
// the end of the vector passed as context.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool Image::decode(const unsigned char* data, size_t length, std::string& error) {
    reset();
    // The decoder takes its length as an int, so a larger buffer is refused before the cast could
    // change its value.
    if (!data || length == 0 || length > static_cast<size_t>(INT_MAX)) {
        error = "no data";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 10 x 10 grey picture also gives 400
    // bytes. The file's own channel count goes to channels and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(length), &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return false;
    }
    // The decoder's buffer becomes the image: the picture is held once on its way to the GPU.
    adopt(std::shared_ptr<unsigned char>(pixels, stbi_image_free), width, height);
    return true;
}

bool Image::encode(const std::vector<unsigned char>& rgba, bool isPNG, int jpegQuality,
                   std::vector<unsigned char>& encoded, std::string& error) const {
    // Held within 1 to 100, so 0 becomes 1 and 150 becomes 100; PNG ignores it.
    int quality = jpegQuality < 1 ? 1 : jpegQuality > 100 ? 100 : jpegQuality;
    // rgba must hold width x height x 4 bytes in rows without padding. The new bytes follow
    // whatever encoded already contains, and JPEG drops the alpha.
    int written =
        isPNG ? stbi_write_png_to_func(appendBytes, &encoded, _width, _height, 4, rgba.data(), _width * 4)
              : stbi_write_jpg_to_func(appendBytes, &encoded, _width, _height, 4, rgba.data(), quality);
    if (written == 0 || encoded.empty()) {
        error = "the encoder failed";
        return false;
    }
    return true;
}

}  // namespace engine
