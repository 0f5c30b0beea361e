#include "engine/renderer/PicturePieces.h"

#include <algorithm>

namespace engine {

namespace {

// Pieces are cut on a grid of cells this many texels a side, then joined; pictures of the
// hd set (twice the texels a point) on a grid twice as coarse, so that a picture is about
// as many pieces at either size.
constexpr int kCell = 32;
constexpr int kLargeSide = 1280;
// Smaller pictures are drawn whole or by their octagon.
constexpr long kMinTexels = 256L * 256L;
// Blended runs closer than this are drawn as one piece.
constexpr int kMinGap = 16;

enum class Cell : unsigned char { Empty, Mixed, Opaque };

struct Run {
    int x0, x1;
    Cell kind;
};

}  // namespace

bool computePicturePieces(const unsigned char* rgba, int width, int height, PicturePieces& out) {
    if (!rgba || width <= 0 || height <= 0 || static_cast<long>(width) * height < kMinTexels) return false;
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    const int cell = std::max(width, height) > kLargeSide ? 2 * kCell : kCell;
    const int cols = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<PicturePiece> pieces;
    // Pieces of the band above, open to grow down by one band of the same runs.
    std::vector<size_t> open;
    std::vector<char> visible(static_cast<size_t>(width)), solid(static_cast<size_t>(cols));
    bool anyVisible = false;
    for (int row = 0; row < rows; ++row) {
        const int y0 = row * cell, y1 = std::min(y0 + cell, height);
        // A linear filter reads a texel beyond each side: a band is judged by its rows and
        // the row around it, each column by itself and its neighbours.
        const int gy0 = std::max(y0 - 1, 0), gy1 = std::min(y1 + 1, height);
        std::fill(visible.begin(), visible.end(), 0);
        for (int y = gy0; y < gy1; ++y)
            for (int x = 0; x < width; ++x) visible[static_cast<size_t>(x)] |= alpha(x, y) != 0;
        for (int col = 0; col < cols; ++col) {
            const int gx0 = std::max(col * cell - 1, 0), gx1 = std::min((col + 1) * cell + 1, width);
            bool all = true;
            for (int y = gy0; y < gy1 && all; ++y)
                for (int x = gx0; x < gx1 && all; ++x) all = alpha(x, y) == 255;
            solid[static_cast<size_t>(col)] = all;
        }
        const auto needed = [&](int x) {
            return visible[static_cast<size_t>(std::max(x - 1, 0))] || visible[static_cast<size_t>(x)] ||
                   visible[static_cast<size_t>(std::min(x + 1, width - 1))];
        };
        const auto kindAt = [&](int x) {
            if (solid[static_cast<size_t>(x / cell)]) return Cell::Opaque;
            return needed(x) ? Cell::Mixed : Cell::Empty;
        };
        std::vector<Run> runs;
        for (int x = 0; x < width;) {
            const Cell kind = kindAt(x);
            int end = x + 1;
            while (end < width && kindAt(end) == kind) ++end;
            if (kind != Cell::Empty) {
                anyVisible = true;
                // Blended runs a narrow gap apart are one: a piece more costs more than the gap.
                if (kind == Cell::Mixed && !runs.empty() && runs.back().kind == Cell::Mixed &&
                    x - runs.back().x1 < kMinGap) {
                    runs.back().x1 = end;
                } else {
                    runs.push_back({x, end, kind});
                }
            }
            x = end;
        }
        std::vector<size_t> nextOpen;
        for (const Run& run : runs) {
            const bool opaque = run.kind == Cell::Opaque;
            const auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
                const PixelRect& t = pieces[i].texels;
                return t.x == run.x0 && t.right() == run.x1 && pieces[i].opaque == opaque;
            });
            if (same != open.end()) {
                pieces[*same].texels.h += y1 - y0;
                nextOpen.push_back(*same);
            } else {
                pieces.push_back({{run.x0, y0, run.x1 - run.x0, y1 - y0}, opaque});
                nextOpen.push_back(pieces.size() - 1);
            }
        }
        open.swap(nextOpen);
    }
    if (!anyVisible) return false;
    long area = 0;
    for (const PicturePiece& piece : pieces) area += piece.texels.area();
    out.pieces = std::move(pieces);
    out.coverage = static_cast<float>(static_cast<double>(area) / (static_cast<double>(width) * height));
    return true;
}

float piecesDrawCost(const PicturePieces& pieces, int width, int height, const Vec2& across,
                     const Vec2& down) {
    float cost = 0.f;
    for (const PicturePiece& piece : pieces.pieces) {
        cost += wholeDrawCost(across * (static_cast<float>(piece.texels.w) / width),
                              down * (static_cast<float>(piece.texels.h) / height));
    }
    return cost;
}

}  // namespace engine
