// One animated armature of 30 bones and three particle systems of 200 particles on a
// 720 x 1280 offscreen frame: the cost of the armature and particle updates alone, and of
// whole frames (update, clear, draw, and a 1 x 1 read-back that waits for the rasterizer,
// as the peer benchmarks do). Prints Google Benchmark's table, then one RESULT line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

using namespace engine;

constexpr int kWidth = 720, kHeight = 1280, kBones = 30, kParticles = 200, kSystems = 3;
constexpr float kStep = 1.f / 60.f;

// A soft disc, premultiplied: opaque centre, transparent corners.
Texture2D* discTexture(int size, Color4B colour) {
    // Distances run from 0 at the centre to 1 at the middle of an edge, and the factor 4 turns the
    // outer quarter into a fade: at 0.5 the product is 2 and clamps to opaque, at 0.9 it is 0.4,
    // and at a corner it is negative and clamps to 0.
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2.f - 1.f, dy = (y + 0.5f) / size * 2.f - 1.f;
            float a = std::clamp((1.f - std::sqrt(dx * dx + dy * dy)) * 4.f, 0.f, 1.f);
            unsigned char* p = &pixels[static_cast<size_t>(y * size + x) * 4];
            p[0] = static_cast<unsigned char>(colour.r * a);
            p[1] = static_cast<unsigned char>(colour.g * a);
            p[2] = static_cast<unsigned char>(colour.b * a);
            p[3] = static_cast<unsigned char>(255 * a);
        }
    }
    Image* image = Image::create();
    image->initWithRawData(pixels.data(), size, size, true);
    return Texture2D::createWithImage(image);
}

// 30 bones: a spine of 10, each carrying two limbs; a looping 120-frame movement keys
// every bone four times.
std::string benchExport() {
    std::string bones, tracks;
    for (int i = 0; i < kBones; ++i) {
        // Bones come in threes: i % 3 == 0 is a spine bone and the next two are its limbs. For i =
        // 7, spine is 2 and the parent is b6; for i = 6 the parent is the spine bone before it,
        // b3. A parent has a lower number than its children, so it is listed before them.
        int spine = i / 3;
        std::string name = "b" + std::to_string(i);
        std::string parent =
            i == 0 ? ""
                   : (i % 3 == 0 ? "b" + std::to_string((spine - 1) * 3) : "b" + std::to_string(spine * 3));
        float x = i % 3 == 0 ? 0.f : (i % 3 == 1 ? -60.f : 60.f);
        float y = i % 3 == 0 ? (i == 0 ? 0.f : 70.f) : 20.f;
        bones += std::string(i ? "," : "") + "{\"name\":\"" + name + "\",\"parent\":\"" + parent +
                 "\",\"z\":" + std::to_string(i % 7) + ",\"x\":" + std::to_string(x) +
                 ",\"y\":" + std::to_string(y) + ",\"displays\":[{\"picture\":\"bench/none.png\"}]}";
        // The keys at 0 and 120 are alike, so the loop ends in the pose it starts from.
        tracks += std::string(i ? "," : "") + "{\"name\":\"" + name + "\",\"frames\":[{\"frame\":0}," +
                  "{\"frame\":30,\"skX\":0.1,\"skY\":0.1,\"x\":4},{\"frame\":60,\"scX\":1.1,\"scY\":0.9,"
                  "\"alpha\":200}," +
                  "{\"frame\":90,\"skX\":-0.1,\"skY\":-0.1,\"y\":-4},{\"frame\":120}]}";
    }
    return "{\"frameRate\":60,\"armatures\":[{\"name\":\"Bench\",\"bones\":[" + bones +
           "],\"movements\":[{\"name\":\"idle\",\"duration\":120,\"bones\":[" + tracks + "]}]}]}";
}

// Holds the scene that the benchmarks and printResult share. Without a view the constructor stops
// early and the other pointers stay null, so view must be checked before they are used. The 180
// updates at the end cover 3 seconds, more than the longest life of 2.5, which puts the start-up
// phase before the timing.
class Stage {
public:
    Stage() {
        view = GLView::createOffscreen(kWidth, kHeight);
        if (!view) return;
        // The drain that ends the constructor would release the view and the root, so both are
        // retained; armature and systems are plain pointers that rely on root keeping its
        // children.
        view->retain();
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::EXACT_FIT);
        std::string path = FileUtils::getInstance()->getWritablePath() + "bench.ExportJson";
        FileUtils::getInstance()->writeStringToFile(benchExport(), path);
        // The export has to be written and registered before Armature::create can find the name
        // Bench in it.
        ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
        root = Node::create();
        root->retain();
        armature = Armature::create("Bench");
        armature->setPosition(kWidth / 2.f, 300.f);
        Texture2D* limb = discTexture(96, {240, 150, 180, 255});
        // The export names a picture that the bench doesn't create, so each bone is given a sprite
        // at index 0, the place of its one listed display. They all share the limb texture.
        for (Bone* bone : armature->getBones()) bone->addDisplay(Sprite::createWithTexture(limb), 0);
        armature->getAnimation()->play("idle");
        root->addChild(armature);

        // Seeded before the systems exist, so that each run draws the same particles.
        Random::seed(1);
        ParticleConfig c;
        // Emission outruns the cap: 200 a second over a mean life of 2 seconds would be 400
        // particles, twice the 200 allowed, which keeps the systems close to full.
        c.maxParticles = kParticles;
        c.life = 2.f;
        c.lifeVar = 0.5f;
        c.emissionRate = 200.f;
        c.angleVar = 180.f;
        c.speed = 80.f;
        c.speedVar = 40.f;
        c.gravity = Vec2(0.f, -30.f);
        c.startSize = 24.f;
        c.startSizeVar = 8.f;
        c.endSize = 8.f;
        c.endSpin = 180.f;
        c.textureFileName = "bench";
        Texture2D* dot = discTexture(32, {255, 240, 160, 255});
        for (int i = 0; i < kSystems; ++i) {
            ParticleSystemQuad* system = ParticleSystemQuad::createWithConfig(c, dot);
            system->setPosition(160.f + 200.f * i, 900.f);
            root->addChild(system);
            systems.push_back(system);
        }
        // Fill the systems before timing.
        for (int i = 0; i < 180; ++i) update();
        AutoreleasePool::instance().drain();
    }

    void update() {
        armature->update(kStep);
        for (ParticleSystemQuad* system : systems) system->update(kStep);
    }

    // One whole frame; returns the pixel under the armature's root bone, read after drawing.
    Color4B frame() {
        update();
        Renderer* renderer = Renderer::getInstance();
        // Reset for each frame, so the counters BM_Frame reads after its loop describe one frame
        // and not the sum.
        renderer->resetStats();
        renderer->clear(Color4F(0.1f, 0.1f, 0.15f, 1.f));
        root->visit(*renderer, AffineTransform::identity(), true);
        renderer->flush();
        Image* pixel = renderer->readScreen(kWidth / 2, 300, 1, 1);
        Color4B c;
        if (pixel) {
            const unsigned char* p = pixel->getData();
            // Copied out before the drain below, which may free the image that p points into.
            c = Color4B(p[0], p[1], p[2], p[3]);
        }
        AutoreleasePool::instance().drain();
        return c;
    }

    GLView* view = nullptr;
    Node* root = nullptr;
    Armature* armature = nullptr;
    std::vector<ParticleSystemQuad*> systems;
};

// Built on the first call, which main makes before a benchmark runs, so set-up is never timed. The
// benchmarks then work on one stage in turn, each starting from the state the last one left.
Stage& stage() {
    static Stage s;
    return s;
}

void BM_ArmatureUpdate(benchmark::State& state) {
    Armature* armature = stage().armature;
    for (auto _ : state) armature->update(kStep);
    state.counters["bones"] = kBones;
}
BENCHMARK(BM_ArmatureUpdate);

void BM_ParticleUpdate(benchmark::State& state) {
    for (auto _ : state) {
        for (ParticleSystemQuad* system : stage().systems) system->update(kStep);
    }
    size_t alive = 0;
    for (ParticleSystemQuad* system : stage().systems) alive += system->getParticleCount();
    state.counters["particles"] = static_cast<double>(alive);
}
BENCHMARK(BM_ParticleUpdate);

void BM_Frame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(stage().frame());
    state.counters["quads"] = Renderer::getInstance()->quadsLastFrame();
    state.counters["draw_calls"] = Renderer::getInstance()->drawCallsLastFrame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The peers' measure: 10 warm-up frames, 300 timed, median and 99th percentile.
void printResult() {
    Stage& s = stage();
    for (int i = 0; i < 10; ++i) s.frame();
    std::vector<double> ms;
    bool painted = false;
    // The clear colour of frame() in bytes: 0.1 * 255 is 25.5 and 0.15 * 255 is 38.25. The
    // tolerance of 3 in the test below absorbs the rounding, and one frame that differs in red or
    // green is enough to set painted.
    const Color4B background(26, 26, 38, 255);
    for (int i = 0; i < 300; ++i) {
        auto start = std::chrono::steady_clock::now();
        Color4B c = s.frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        painted |= !(std::abs(c.r - background.r) < 3 && std::abs(c.g - background.g) < 3);
    }
    std::sort(ms.begin(), ms.end());
    size_t alive = 0;
    for (ParticleSystemQuad* system : s.systems) alive += system->getParticleCount();
    // With 300 sorted times the median is ms[150] and the 99th percentile ms[297], the third
    // slowest frame.
    std::printf(
        "RESULT name=armature_particles frames=300 bones=%d particles=%zu frame_ms_median=%.2f "
        "frame_ms_p99=%.2f%s\n",
        kBones, alive, ms[ms.size() / 2], ms[ms.size() * 99 / 100], painted ? "" : " error=nothing_drawn");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!stage().view) {
        std::fprintf(stderr, "no offscreen GLES 2 context\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printResult();
    benchmark::Shutdown();
    return 0;
}
