// A table view of 200 rows (four 110 x 110 icons and a text label each, like the icon
// chooser) scrolled up and down for 600 frames at 720 x 1280, through the whole engine
// frame: scheduler, cell reuse, clipping, drawing. Each frame ends by reading back one
// pixel, so the time includes the rasterizing. Run under SDL_VIDEODRIVER=offscreen,
// e.g. LP_NUM_THREADS=2 taskset -c 0,1 build/tests/bench/ui_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/TableView.h"

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kRows = 200, kFrames = 600;
constexpr float kRowHeight = 130.f;
const char* const kFont = "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf";

// A square icon with a transparent margin, so it blends like the game's icons.
Texture2D* makeIconTexture(int index) {
    constexpr int size = 110;
    std::vector<Color4B> pixels(size * size);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::max(std::fabs(x - c), std::fabs(y - c));
            const uint8_t a = d < 50.f ? 255 : 0;
            pixels[y * size + x] = {static_cast<uint8_t>(60 + 40 * index),
                                    static_cast<uint8_t>(200 - 30 * index), 180, a};
        }
    }
    Image* image = Image::create();
    image->initWithRawData(reinterpret_cast<unsigned char*>(pixels.data()), size, size, false);
    return TextureCache::getInstance()->addImage(image, "bench-icon-" + std::to_string(index));
}

Texture2D* iconTexture(int index) {
    static Texture2D* icons[4] = {makeIconTexture(0), makeIconTexture(1), makeIconTexture(2),
                                  makeIconTexture(3)};
    return icons[index];
}

class Rows : public TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(kWidth - 40.f, kRowHeight); }
    ssize_t numberOfCellsInTableView(TableView*) override { return kRows; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
            for (int k = 0; k < 4; ++k) {
                Sprite* icon = Sprite::createWithTexture(iconTexture(k));
                icon->setPosition(Vec2(80.f + 150.f * k, 70.f));
                icon->setTag(k);
                cell->addChild(icon);
            }
            Label* label = Label::createWithTTF("", kFont, 22);
            label->setPosition(Vec2(600.f, 20.f));
            label->setTag(10);
            cell->addChild(label);
        }
        // Refill what changes with the row: the text and the order of the colours.
        static_cast<Label*>(cell->getChildByTag(10))->setString("Row " + std::to_string(index));
        for (int k = 0; k < 4; ++k) {
            static_cast<Sprite*>(cell->getChildByTag(k))->setTexture(iconTexture((k + index) % 4));
        }
        return cell;
    }

    int made = 0;
};

Rows gRows;
TableView* gTable = nullptr;

// Up and down through the whole list, at up to about 2,000 points a second.
float offsetForFrame(int frame) {
    const float range = kRows * kRowHeight - (kHeight - 80.f);
    const float phase = static_cast<float>(frame) / kFrames * 2.f * 3.14159265f;
    return range * 0.5f * (1.f - std::cos(phase * 2.f));
}

void frame(int index) {
    gTable->setContentOffset(Vec2(0.f, offsetForFrame(index) - (kRows * kRowHeight - (kHeight - 80.f))));
    Director::getInstance()->mainLoop();
    Image* pixel = Renderer::getInstance()->readScreen(kWidth / 2, kHeight / 2, 1, 1);
    benchmark::DoNotOptimize(pixel);
}

void BM_TableViewScroll(benchmark::State& state) {
    std::vector<double> times;
    int index = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame(index++);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["cells_made"] = gRows.made;
    std::printf(
        "RESULT name=ui:tableview frames=%d rows=%d frame_ms_median=%.3f frame_ms_p99=%.3f cells_made=%d\n",
        static_cast<int>(times.size()), kRows, median, p99, gRows.made);
}
BENCHMARK(BM_TableViewScroll)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    GLView* view = GLView::createOffscreen(kWidth, kHeight);
    if (!view) {
        std::fprintf(stderr, "ui_bench: no GL context\n");
        return 1;
    }
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setFixedTimeStep(1.0 / 60.0);
    Scene* scene = Scene::create();
    gTable = TableView::create(&gRows, Size(kWidth - 40.f, kHeight - 80.f));
    gTable->setPosition(Vec2(20.f, 40.f));
    scene->addChild(gTable);
    director->runWithScene(scene);
    // Warm-up frames, untimed: shader compiles and the first cells.
    for (int i = 0; i < 10; ++i) frame(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
