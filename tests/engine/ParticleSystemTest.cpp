/*
 * Tests the particle node from loading a description to the pixels it draws. Systems are stepped
 * by hand through run(), so no running scene is needed, and render() draws a node into an
 * off-screen target whose pixels are read back. The fixture gathers log lines while a test runs
 * and drains the autorelease pool afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"

using engine::Color4B;
using engine::ParticleConfig;
using engine::ParticleSystemQuad;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

const std::string kFixtures = std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/particles/";
constexpr float kStep = 1.f / 60.f;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogObserver([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to be unhooked before the fixture is
        // destroyed.
        engine::setLogObserver(nullptr);
        engine::AutoreleasePool::instance().drain();
    }

    static void run(ParticleSystemQuad* system, int frames) {
        for (int i = 0; i < frames; ++i) system->update(kStep);
    }

    // One still white particle of 10 points that lives 10 s.
    static ParticleSystemQuad* still() {
        // A rate of 60 brings the particle in the first 1/60 s step, and the limit of one keeps
        // others out while it lives. Equal start and end colours stop it from changing shade, so
        // pixel checks can expect plain white.
        ParticleConfig c;
        c.maxParticles = 1;
        c.emissionRate = 60.f;
        c.life = 10.f;
        c.speed = 0.f;
        c.startSize = 10.f;
        c.endColor = c.startColor;
        c.textureFileName = "dot.png";
        return ParticleSystemQuad::createWithConfig(
            c, gltest::texture(4, 4, std::vector<Color4B>(16, Color4B{255, 255, 255, 255})));
    }

    // Draws `node` (and its children) into a transparent 256 x 256 target and reads it back.
    static engine::Image* render(engine::Node* node) {
        engine::RenderTarget* target = engine::RenderTarget::create(256, 256);
        // The visit has to stay between begin() and end() so that its drawing goes to this target,
        // which is then read back.
        target->begin();
        node->visit(*engine::Renderer::getInstance(), engine::AffineTransform::identity(), true);
        target->end();
        return target->readPixels();
    }
    // Scene y counts up from the bottom but image rows count down from the top, so y = 100 is read
    // from row 155.
    static Color4B at(engine::Image* image, int x, int y) { return pixelAt(image, x, 255 - y); }

    std::vector<std::string> log;
};

TEST_F(ParticleSystemTest, MissingOrBadFilesGiveNullAndOneLogLine) {
    // One path leads to no file, the other to a file of a different format; both must end in null
    // and a single log line.
    const std::vector<std::string> files = {
        kFixtures + "absent.plist",
        std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/armature/rig.ExportJson"};
    for (const std::string& file : files) {
        log.clear();
        EXPECT_EQ(ParticleSystemQuad::create(file), nullptr) << file;
        ASSERT_EQ(log.size(), 1u) << file;
        // With start position 0, rfind can match only at the very beginning, which makes this a
        // starts-with test.
        EXPECT_EQ(log[0].rfind("PARTICLE: ", 0), 0u) << log[0];
    }
}

TEST_F(ParticleSystemTest, CountsOverTimeWithAFixedSeed) {
    engine::Random::seed(42);
    ParticleSystemQuad* system = ParticleSystemQuad::create(kFixtures + "sparkle.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(log.empty()) << "the picture beside the file is found: " << (log.empty() ? "" : log[0]);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTotalParticles(), 60);
    EXPECT_FLOAT_EQ(system->getDuration(), ParticleSystemQuad::DURATION_INFINITY);
    EXPECT_TRUE(system->isActive());
    // 30 a second; lives of 1.5 to 2.5 s, so nothing dies in the first 1.5 s.
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 15u);
    run(system, 60);
    // 90 frames are 1.5 s, and 30 * 1.5 = 45.
    EXPECT_EQ(system->getParticleCount(), 45u);
    run(system, 120);
    // After 3.5 s some particles have died, so only a range can be stated: more than before, and
    // at most the capacity of 60.
    EXPECT_GT(system->getParticleCount(), 45u);
    EXPECT_LE(system->getParticleCount(), 60u);

    size_t first = system->getParticleCount();
    // The first system has used up random numbers, so the source must be seeded again. The 210
    // frames below equal the 30 + 60 + 120 run so far.
    engine::Random::seed(42);
    ParticleSystemQuad* again = ParticleSystemQuad::create(kFixtures + "sparkle.plist");
    run(again, 210);
    EXPECT_EQ(again->getParticleCount(), first) << "the same seed gives the same run";

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // 160 frames are about 2.67 s, longer than the longest life of 2.5 s.
    run(system, 160);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    // At 30 a second it takes two frames to earn one birth.
    run(system, 2);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, DurationAndAutoRemove) {
    engine::Node* parent = engine::Node::create();
    ParticleSystemQuad* system = still();
    ASSERT_NE(system, nullptr);
    system->setDuration(0.1f);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    // 0.1 s is six frames; the seventh leaves room for rounding in the summed float time. Emission
    // has ended, but the particle lives on for 10 s, so the system must not remove itself yet.
    run(system, 7);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 1u);
    // Self-removal makes the parent let go of the system. This extra reference keeps it valid for
    // the checks that follow and is given back at the end.
    system->retain();
    // 600 frames cover the full 10 s of life, so the particle is sure to die within them.
    run(system, 600);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr) << "removed itself once its last particle died";
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    system->release();
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhereLivingParticlesGo) {
    struct Case {
        ParticleSystemQuad::PositionType type;
        int litX;  // where the particle born at x = 50 shows after the system moved to x = 150
    };
    // FREE and RELATIVE look alike while only the system moves. The later move of the parent by 50
    // in y tells them apart: the free particle stays at 100, the relative one shows at 150.
    const Case cases[] = {
        {ParticleSystemQuad::PositionType::FREE, 50},
        {ParticleSystemQuad::PositionType::GROUPED, 150},
        {ParticleSystemQuad::PositionType::RELATIVE, 50},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        ParticleSystemQuad* system = still();
        system->setPositionType(c.type);
        system->setPosition(50.f, 100.f);
        parent->addChild(system);
        run(system, 1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        system->setPosition(150.f, 100.f);
        int darkX = c.litX == 50 ? 150 : 50;
        engine::Image* image = render(parent);
        EXPECT_TRUE(colorNear(at(image, c.litX, 100), {255, 255, 255, 255})) << static_cast<int>(c.type);
        EXPECT_TRUE(colorNear(at(image, darkX, 100), {0, 0, 0, 0})) << static_cast<int>(c.type);
        // Ten points wide means five to each side of the centre, so a pixel 8 away must be empty.
        EXPECT_TRUE(colorNear(at(image, c.litX + 8, 100), {0, 0, 0, 0})) << "10 points wide";

        // Moving the parent carries relative particles along, free ones stay in the world.
        parent->setPosition(0.f, 50.f);
        image = render(parent);
        // Grouped particles follow the system, which follows its parent, so they rise to 150 as
        // well.
        int y = c.type == ParticleSystemQuad::PositionType::FREE ? 100 : 150;
        EXPECT_TRUE(colorNear(at(image, c.litX, y), {255, 255, 255, 255})) << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemTest, OneBatchForAllParticlesAndNothingForTheInvisible) {
    engine::Random::seed(1);
    ParticleSystemQuad* system = ParticleSystemQuad::create(kFixtures + "sparkle.plist");
    ASSERT_NE(system, nullptr);
    system->setPosition(128.f, 128.f);
    run(system, 60);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::RenderTarget* target = engine::RenderTarget::create(256, 256);
    target->begin();
    // Resetting just before the visit keeps earlier drawing out of the counts.
    renderer->resetStats();
    system->visit(*renderer, engine::AffineTransform::identity(), true);
    target->end();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1u);
    // One quad per living particle: 60 frames at 30 a second make 30 quads, all in the single draw
    // call checked above.
    EXPECT_EQ(renderer->quadsLastFrame(), system->getParticleCount());

    system->setVisible(false);
    target->begin();
    // Without a fresh reset the quads of the visible pass could still be in the count. The
    // particles are still alive here, so zero quads must come from the visibility flag.
    renderer->resetStats();
    system->visit(*renderer, engine::AffineTransform::identity(), true);
    target->end();
    EXPECT_EQ(renderer->quadsLastFrame(), 0u);
}

}  // namespace
