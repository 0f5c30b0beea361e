/*
 * Finds a picture's dimensions by reading the start of its file and trying the PNG layout, then
 * the JPEG one. PNG keeps them at a fixed place, while JPEG needs a walk from segment to segment
 * up to the frame header. Both parsers check the buffer's length before they index it, and the
 * caller applies the final range check to either result.
 */
#include "engine/renderer/PictureHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// JPEG frame headers can follow large metadata blocks; a picture whose header lies
// further in is decoded in full instead.
constexpr size_t kHeaderBytes = 64 * 1024;

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

bool pngSize(const std::vector<unsigned char>& b, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, chunk name 4, width 4,
    // height 4.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    // A value of 2^31 or more turns negative here and is refused by readPictureSize.
    width = static_cast<int>(bigEndian(&b[16], 4));
    height = static_cast<int>(bigEndian(&b[20], 4));
    return true;
}

bool jpegSize(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        const size_t length = bigEndian(&b[at + 2], 2);
        if (length < 2) return false;
        // Start-of-frame markers, except the huffman, arithmetic-coding and JPEG-extension tables.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            // Marker 2, length 2, sample precision 1, height 2 and width 2 make nine bytes; the
            // height comes first.
            if (at + 9 > b.size()) return false;
            height = static_cast<int>(bigEndian(&b[at + 5], 2));
            width = static_cast<int>(bigEndian(&b[at + 7], 2));
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool readPictureSize(const std::string& fullPath, int& width, int& height) {
    std::ifstream file(fullPath, std::ios::binary);
    if (!file) return false;
    std::vector<unsigned char> bytes(kHeaderBytes);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends the read early; the parsers must see only the bytes that
    // arrived.
    bytes.resize(static_cast<size_t>(file.gcount()));
    width = height = 0;
    const bool parsed = pngSize(bytes, width, height) || jpegSize(bytes, width, height);
    return parsed && width > 0 && height > 0 && width <= 65535 && height <= 65535;
}

}  // namespace engine
