// Shrinking a picture by the average of the source area each new pixel covers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/renderer/Image.h"

namespace engine {

namespace {

// The source cells one destination cell covers along a row or a column, with the
// fraction of the destination cell each takes (they sum to one).
struct Span {
    int first = 0;
    int count = 0;
    size_t weights = 0;  // index of its first weight
};

// Fills spans with one entry for each of the `to` destination cells and appends their weights to
// the shared list, in cell order. From 5 cells to 2 the ratio is 2.5: the first new cell covers
// source cells 0, 1 and half of 2, with weights 0.4, 0.4 and 0.2; the second starts in the other
// half of cell 2, with 0.2, 0.4 and 0.4.
void coverSpans(int from, int to, std::vector<Span>& spans, std::vector<float>& weights) {
    const double ratio = static_cast<double>(from) / to;
    spans.resize(static_cast<size_t>(to));
    for (int d = 0; d < to; ++d) {
        const double start = d * ratio, end = (d + 1) * ratio;
        const int first = static_cast<int>(start);
        // Rounding can put the last end just past `from`; the clamp keeps that from naming a cell
        // outside the picture.
        const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
        Span& span = spans[static_cast<size_t>(d)];
        span.first = first;
        span.weights = weights.size();
        for (int s = first; s <= last; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(start, static_cast<double>(s));
            if (covered <= 0.0) continue;
            weights.push_back(static_cast<float>(covered / ratio));
            ++span.count;
        }
    }
}

}  // namespace

// The four channels are averaged alike, alpha giving the colours no weight, so pixels with
// transparency should come in premultiplied. Enlarging either side is refused and leaves the
// picture as it was.
bool Image::shrinkTo(int width, int height) {
    if (!_pixels || width <= 0 || height <= 0 || width > _width || height > _height) return false;
    if (width == _width && height == _height) return true;
    std::vector<Span> across, down;
    std::vector<float> acrossWeights, downWeights;
    coverSpans(_width, width, across, acrossWeights);
    coverSpans(_height, height, down, downWeights);
    const size_t rowFloats = static_cast<size_t>(width) * 4;
    std::vector<float> sum(rowFloats);
    std::shared_ptr<unsigned char> out(new unsigned char[static_cast<size_t>(width) * height * 4],
                                       std::default_delete<unsigned char[]>());
    const unsigned char* source = _pixels.get();
    for (int y = 0; y < height; ++y) {
        const Span& rows = down[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.f);
        for (int r = 0; r < rows.count; ++r) {
            const unsigned char* row = source + static_cast<size_t>(rows.first + r) * _width * 4;
            const float rowWeight = downWeights[rows.weights + static_cast<size_t>(r)];
            // Each source row is first averaged along its length, then added with its row's
            // weight, so a texel counts by the product of both: 0.4 across and 0.5 down make 0.2.
            for (int x = 0; x < width; ++x) {
                const Span& cells = across[static_cast<size_t>(x)];
                float c[4] = {0.f, 0.f, 0.f, 0.f};
                for (int k = 0; k < cells.count; ++k) {
                    const unsigned char* p = row + static_cast<size_t>(cells.first + k) * 4;
                    const float w = acrossWeights[cells.weights + static_cast<size_t>(k)];
                    for (int i = 0; i < 4; ++i) c[i] += p[i] * w;
                }
                float* s = sum.data() + static_cast<size_t>(x) * 4;
                for (int i = 0; i < 4; ++i) s[i] += c[i] * rowWeight;
            }
        }
        unsigned char* target = out.get() + static_cast<size_t>(y) * rowFloats;
        // Rounded only here, so that fractions from the single rows are not lost; the clamp
        // catches float sums that drift outside a byte.
        for (size_t i = 0; i < rowFloats; ++i)
            target[i] = static_cast<unsigned char>(std::clamp(std::lround(sum[i]), 0L, 255L));
    }
    // `source` points into the old pixels, so they are replaced only after the last row is read.
    adopt(std::move(out), width, height);
    return true;
}

}  // namespace engine
