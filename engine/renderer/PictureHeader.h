#pragma once

#include <string>

namespace engine {

// Reads the size of the PNG or JPEG picture in the file at `fullPath` from its first
// bytes, without decoding it. False for a missing file, another format, or a header
// that does not parse (such a file is left to the full decode, which says why).
bool readPictureSize(const std::string& fullPath, int& width, int& height);

}  // namespace engine
