#include "engine/renderer/SolidTexels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kEdgeMargin = 0.125f;  // pixels
// Smaller middles hide too little to pay for their vertices.
constexpr float kMinMiddlePixels = 64.f;
constexpr float kUnbounded = 1.0e30f;

// Narrows [lo, hi], a range of the quad's parameter, to where `start + param * step` lies
// in [low, high]. False when nothing is left.
bool narrow(float start, float step, float low, float high, float& lo, float& hi) {
    if (step == 0.f) return start >= low && start <= high;
    const float a = (low - start) / step, b = (high - start) / step;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
    return lo < hi;
}

}  // namespace

PixelRect largestSolidRect(const unsigned char* rgba, int width, int height) {
    PixelRect best;
    if (!rgba || width <= 0 || height <= 0) return best;
    // Row by row, the run of solid texels ending at each column is a bar chart; the largest
    // rectangle under it (found with a stack of rising bars) is the best one ending there.
    // A column with no run is a wall no rectangle crosses: the stack empties there and
    // rectangles begin after it, so mostly transparent rows cost little more than a read.
    const auto columns = static_cast<size_t>(width);
    std::vector<int> run(columns, 0);
    std::vector<size_t> rising;
    rising.reserve(columns);
    int* const runs = run.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* alpha = rgba + static_cast<size_t>(y) * columns * 4 + 3;
        size_t wall = 0;  // the first column a rectangle closed now may start at
        const auto closeDownTo = [&](int floor, size_t x) {
            while (!rising.empty() && runs[rising.back()] >= floor) {
                const int barHeight = runs[rising.back()];
                rising.pop_back();
                const size_t left = rising.empty() ? wall : rising.back() + 1;
                const long area = static_cast<long>(barHeight) * static_cast<long>(x - left);
                if (area > best.area())
                    best = {static_cast<int>(left), y - barHeight + 1, static_cast<int>(x - left), barHeight};
            }
        };
        for (size_t x = 0; x < columns; ++x) {
            if (alpha[x * 4] != 255) {
                runs[x] = 0;
                if (!rising.empty()) closeDownTo(0, x);
                wall = x + 1;
                continue;
            }
            closeDownTo(++runs[x], x);
            rising.push_back(x);
        }
        closeDownTo(0, columns);
    }
    return best;
}

bool solidMiddle(const Quad& quad, const Vec2 pixels[4], bool replacesAll, const PixelRect& solidTexels,
                 int texW, int texH, Quad& middle) {
    const Vec2 across = pixels[2] - pixels[0], down = pixels[1] - pixels[0];
    const Vec2 farCorner = pixels[0] + across + down - pixels[3];
    const float acrossLength = std::hypot(across.x, across.y), downLength = std::hypot(down.x, down.y);
    if (!(std::abs(farCorner.x) < 1e-2f && std::abs(farCorner.y) < 1e-2f) || !(acrossLength >= 1.f) ||
        !(downLength >= 1.f))
        return false;
    // The middle as ranges of the quad's parameters: s from tl to tr, t from tl to bl.
    float s0 = 0.f, s1 = 1.f, t0 = 0.f, t1 = 1.f;
    if (!replacesAll) {
        if (solidTexels.empty() || texW <= 0 || texH <= 0) return false;
        const Vec2 tex = quad.tl.texCoords, texAcross = quad.tr.texCoords - tex,
                   texDown = quad.bl.texCoords - tex;
        const Vec2 texFar = tex + texAcross + texDown - quad.br.texCoords;
        if (!(std::abs(texFar.x) < 1e-6f && std::abs(texFar.y) < 1e-6f)) return false;
        // A linear filter reads half a texel beyond its sample; clamping keeps it on the
        // texture at the edges.
        const float u0 = solidTexels.x == 0 ? -kUnbounded : (solidTexels.x + 0.5f) / texW;
        const float u1 = solidTexels.right() >= texW ? kUnbounded : (solidTexels.right() - 0.5f) / texW;
        const float v0 = solidTexels.y == 0 ? -kUnbounded : (solidTexels.y + 0.5f) / texH;
        const float v1 = solidTexels.top() >= texH ? kUnbounded : (solidTexels.top() - 0.5f) / texH;
        bool inside = false;
        if (texAcross.y == 0.f && texDown.x == 0.f) {
            inside = narrow(tex.x, texAcross.x, u0, u1, s0, s1) && narrow(tex.y, texDown.y, v0, v1, t0, t1);
        } else if (texAcross.x == 0.f && texDown.y == 0.f) {
            inside = narrow(tex.y, texAcross.y, v0, v1, s0, s1) && narrow(tex.x, texDown.x, u0, u1, t0, t1);
        }
        if (!inside) return false;
    }
    s0 += kEdgeMargin / acrossLength;
    s1 -= kEdgeMargin / acrossLength;
    t0 += kEdgeMargin / downLength;
    t1 -= kEdgeMargin / downLength;
    if (!(s0 < s1 && t0 < t1)) return false;
    const float pixelsCovered = (s1 - s0) * (t1 - t0) * std::abs(across.x * down.y - across.y * down.x);
    if (pixelsCovered < kMinMiddlePixels) return false;
    const Vec2 origin = quad.tl.vertices, worldAcross = quad.tr.vertices - origin,
               worldDown = quad.bl.vertices - origin;
    const auto at = [&](float s, float t) {
        V2F_C4B_T2F corner = quad.tl;
        corner.vertices = origin + worldAcross * s + worldDown * t;
        return corner;
    };
    middle.tl = at(s0, t0);
    middle.tr = at(s1, t0);
    middle.bl = at(s0, t1);
    middle.br = at(s1, t1);
    return true;
}

}  // namespace engine
