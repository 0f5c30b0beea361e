#include "engine/math/Color.h"

namespace engine {

// GL enum values, kept here so math does not include GL headers.
namespace {
constexpr unsigned kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
}

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {kOne, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {kSrcAlpha, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE = {kSrcAlpha, kOne};
const BlendFunc BlendFunc::DISABLE = {kOne, kZero};
const BlendFunc BlendFunc::ERASE = {kZero, kZero};

}  // namespace engine
