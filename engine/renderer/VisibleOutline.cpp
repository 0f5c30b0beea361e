#include "engine/renderer/VisibleOutline.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

// Below this gain the extra vertices are not worth drawing.
constexpr float kWorthwhileCoverage = 0.92f;

float polygonArea(const std::array<Vec2, 8>& p) {
    float twice = 0.f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// What an llvmpipe-like rasterizer pays, in shaded pixels: each pixel of edge length
// half-fills about 2.5 pixels of the 4 x 4 blocks along it, and every triangle costs
// about three blocks to set up and bin.
constexpr float kEdgeCost = 2.5f;
constexpr float kTriangleCost = 48.f;

float length(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

float wholeDrawCost(const Vec2& across, const Vec2& down) {
    const float area = std::abs(across.x * down.y - across.y * down.x);
    return area + kEdgeCost * (2.f * (length(across) + length(down)) + 2.f * length(down - across)) +
           2.f * kTriangleCost;
}

float outlineDrawCost(const VisibleOutline& outline, const Vec2& across, const Vec2& down) {
    const auto onTarget = [&](const Vec2& uv) { return across * uv.x + down * uv.y; };
    const float area = std::abs(across.x * down.y - across.y * down.x);
    const auto& c = outline.corners;
    float edges = 0.f;
    for (size_t i = 0; i < c.size(); ++i) edges += length(onTarget(c[(i + 1) % c.size()] - c[i]));
    float inner = length(onTarget(c[3] - c[0])) + length(onTarget(c[7] - c[4]));
    for (const auto& piece : kOutlinePieces) inner += length(onTarget(c[piece[2]] - c[piece[0]]));
    return outline.coverage * area + kEdgeCost * (edges + 2.f * inner) + 6.f * kTriangleCost;
}

bool trimmingPays(const VisibleOutline& outline, const Vec2& across, const Vec2& down) {
    return outlineDrawCost(outline, across, down) < wholeDrawCost(across, down);
}

bool computeVisibleOutline(const unsigned char* rgba, int width, int height, VisibleOutline& out) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // Extents over pixel squares [x, x+1] x [y, y+1], y downwards.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    int minSum = INT_MAX, maxSum = INT_MIN, minDiff = INT_MAX, maxDiff = INT_MIN;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x + 1);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y + 1);
            minSum = std::min(minSum, x + y);
            maxSum = std::max(maxSum, x + y + 2);
            minDiff = std::min(minDiff, x - y - 1);
            maxDiff = std::max(maxDiff, x - y + 1);
        }
    }
    if (minX == INT_MAX) return false;
    // One pixel of margin keeps the linear filter's fringe around the edge.
    minX = std::max(minX - 1, 0);
    minY = std::max(minY - 1, 0);
    maxX = std::min(maxX + 1, width);
    maxY = std::min(maxY + 1, height);
    minSum -= 2;
    maxSum += 2;
    minDiff -= 2;
    maxDiff += 2;

    auto corner = [&](float x, float y) {
        x = std::clamp(x, static_cast<float>(minX), static_cast<float>(maxX));
        y = std::clamp(y, static_cast<float>(minY), static_cast<float>(maxY));
        return Vec2(x / width, y / height);
    };
    // Clockwise on screen (y down) from the left end of the top edge; a diagonal that
    // cuts nothing collapses its two corners onto the box corner.
    std::array<Vec2, 8> c = {
        corner(static_cast<float>(minSum - minY), static_cast<float>(minY)),
        corner(static_cast<float>(maxDiff + minY), static_cast<float>(minY)),
        corner(static_cast<float>(maxX), static_cast<float>(maxX - maxDiff)),
        corner(static_cast<float>(maxX), static_cast<float>(maxSum - maxX)),
        corner(static_cast<float>(maxSum - maxY), static_cast<float>(maxY)),
        corner(static_cast<float>(minDiff + maxY), static_cast<float>(maxY)),
        corner(static_cast<float>(minX), static_cast<float>(minX - minDiff)),
        corner(static_cast<float>(minX), static_cast<float>(minSum - minX)),
    };
    float coverage = polygonArea(c);
    if (coverage > kWorthwhileCoverage) return false;
    out.corners = c;
    out.coverage = coverage;
    return true;
}

}  // namespace engine
