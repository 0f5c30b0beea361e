/*
 * Draws tiny quads into an offscreen target, then checks the pixels read back and the renderer's
 * draw-call counts. Together the tests pin down how uniform values travel from a GLProgramState to
 * the shader, when the renderer may merge queued quads into one draw, and who keeps a GLProgram
 * alive. Drawing goes between the target's begin() and end(), and results are read after end().
 * Objects made by the create functions rely on the autorelease pool, so draining it midway is how
 * the cache tests expose the remaining references.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GLTestEnvironment.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::GLProgram;
using engine::GLProgramState;
using engine::Rect;
using engine::Renderer;
using engine::RenderTarget;
using engine::Vec4;
using gltest::colorNear;
using gltest::pixelAt;

namespace {

// The output depends on the uniform alone, so a drawn column shows exactly which value was in
// force for its quad.
const char* const kUniformColorFrag = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

// Samples a second texture through its own unit, ignoring the quad's texture.
const char* const kSecondTextureFrag = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
uniform sampler2D s_other;
void main() { gl_FragColor = texture2D(s_other, v_texCoord) * texture2D(u_texture, v_texCoord); }
)";

// The 4 x 1 target gives each quad its own column, so one test can compare up to four draws. The
// fixture takes no reference of its own on the target; after a drain in the middle of a test it
// should not be used.
class GLProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override { target = RenderTarget::create(4, 1); }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // ASSERT_NE can't be used in a function that returns a value, so a failure is recorded here
    // and null is returned; callers assert on the result before using it.
    GLProgramState* stateFor(const char* fragment) {
        GLProgram* program = GLProgram::createWithFragment(fragment);
        EXPECT_NE(program, nullptr);
        return program ? GLProgramState::create(program) : nullptr;
    }
    // Queues a 1 x 1 point quad at column x of the target.
    void dab(int x, GLProgramState* state) {
        // With blending disabled the shader's output replaces the target's pixel, so whatever was
        // there before can't affect the comparison.
        Renderer::getInstance()->addQuad(gltest::quad(Rect(x, 0, 1, 1)), nullptr, state, BlendFunc::DISABLE);
    }
    // Reads the whole target back on each call, so it belongs after end().
    Color4B column(int x) { return pixelAt(target->readPixels(), x, 0); }

    RenderTarget* target = nullptr;
};

TEST_F(GLProgramStateTest, UniformValueReachesTheFragmentProgram) {
    GLProgramState* state = stateFor(kUniformColorFrag);
    ASSERT_NE(state, nullptr);
    state->setUniformVec4("u_color", Vec4{0.25f, 0.5f, 0.75f, 1.f});
    target->begin();
    dab(0, state);
    target->end();
    // Each component is scaled by 255 and rounded: 0.25 gives 63.75, so 64; 0.5 gives 127.5, so
    // 128; 0.75 gives 191.25, so 191.
    EXPECT_TRUE(colorNear(column(0), {64, 128, 191, 255}));
}

TEST_F(GLProgramStateTest, QueuedQuadsKeepTheValuesTheyWereQueuedWith) {
    GLProgramState* state = stateFor(kUniformColorFrag);
    ASSERT_NE(state, nullptr);
    Renderer* renderer = Renderer::getInstance();
    target->begin();
    // Resetting after begin() keeps earlier drawing out of the counts checked below.
    renderer->resetStats();
    state->setUniformVec4("u_color", Vec4{1.f, 0.f, 0.f, 1.f});
    dab(0, state);
    dab(1, state);
    uint64_t before = state->version();
    state->setUniformVec4("u_color", Vec4{0.f, 1.f, 0.f, 1.f});
    // The version is how a change of values becomes visible: it must differ after a real change,
    // and must stay the same when an equal value is set again.
    EXPECT_NE(state->version(), before);
    dab(2, state);
    // Setting the same value again changes nothing and does not split the batch.
    before = state->version();
    state->setUniformVec4("u_color", Vec4{0.f, 1.f, 0.f, 1.f});
    EXPECT_EQ(state->version(), before);
    dab(3, state);
    target->end();
    // Columns 0 and 1 share the red version and columns 2 and 3 the green one, so four quads form
    // two runs. One draw would mean that the later value leaked into quads already queued.
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2u);
    EXPECT_EQ(renderer->quadsLastFrame(), 4u);
    EXPECT_TRUE(colorNear(column(0), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(column(1), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(column(2), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(column(3), {0, 255, 0, 255}));
}

// GL stores uniform values in the program, so two states of one program must not see
// each other's values.
TEST_F(GLProgramStateTest, StatesSharingAProgramKeepTheirOwnValues) {
    GLProgram* program = GLProgram::createWithFragment(kUniformColorFrag);
    ASSERT_NE(program, nullptr);
    GLProgramState* red = GLProgramState::create(program);
    GLProgramState* blue = GLProgramState::create(program);
    red->setUniformVec4("u_color", Vec4{1.f, 0.f, 0.f, 1.f});
    blue->setUniformVec4("u_color", Vec4{0.f, 0.f, 1.f, 1.f});
    target->begin();
    dab(0, red);
    dab(1, blue);
    // Going back to red is the important step. Its values have not changed since column 0, but
    // blue has overwritten them in the shared program, so they must be uploaded again.
    dab(2, red);
    target->end();
    EXPECT_TRUE(colorNear(column(0), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(column(1), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(column(2), {255, 0, 0, 255}));
}

TEST_F(GLProgramStateTest, TextureUniformIsBoundOnItsOwnUnit) {
    GLProgramState* state = stateFor(kSecondTextureFrag);
    ASSERT_NE(state, nullptr);
    engine::Texture2D* other = gltest::texture(1, 1, {{0, 200, 0, 255}});
    state->setUniformTexture("s_other", other);
    engine::Texture2D* quadTexture = gltest::texture(1, 1, {{255, 255, 128, 255}});
    target->begin();
    Renderer::getInstance()->addQuad(gltest::quad(Rect(0, 0, 1, 1)), quadTexture, state, BlendFunc::DISABLE);
    target->end();
    // White-ish (255, 255, 128) times (0, 200, 0) leaves (0, 200, 0). Had s_other read the quad's
    // texture instead, the result would be about (255, 255, 64).
    EXPECT_TRUE(colorNear(column(0), {0, 200, 0, 255}));
}

TEST_F(GLProgramStateTest, UnknownOrMismatchedUniformsAreIgnored) {
    GLProgramState* state = stateFor(kUniformColorFrag);
    ASSERT_NE(state, nullptr);
    // An unchanged version is the evidence that none of the three calls stored anything: an
    // unknown name, a float for a vec4, and a texture for something that is not a sampler.
    uint64_t before = state->version();
    state->setUniformFloat("no_such_uniform", 1.f);
    state->setUniformFloat("u_color", 1.f);  // a vec4, not a float
    state->setUniformTexture("u_color", nullptr);
    EXPECT_EQ(state->version(), before);
}

TEST_F(GLProgramStateTest, BrokenFragmentSourceGivesNull) {
    EXPECT_EQ(GLProgram::createWithFragment("void main() { this is not GLSL }"), nullptr);
    // Compiles, but reads a varying the vertex stage does not write: the link fails.
    EXPECT_EQ(GLProgram::createWithFragment("precision mediump float; varying vec2 v_missing;"
                                            "void main() { gl_FragColor = vec4(v_missing, 0.0, 1.0); }"),
              nullptr);
}

TEST_F(GLProgramStateTest, CacheReplacesAProgramUnderTheSameKey) {
    auto* cache = engine::GLProgramCache::getInstance();
    GLProgram* first = GLProgram::createWithFragment(kUniformColorFrag);
    GLProgram* second = GLProgram::createWithFragment(kUniformColorFrag);
    cache->addGLProgram(first, "test_key");
    cache->addGLProgram(second, "test_key");
    EXPECT_EQ(cache->getGLProgram("test_key"), second);
    engine::AutoreleasePool::instance().drain();
    // Only the pool held the first one after the replacement.
    EXPECT_EQ(second->getReferenceCount(), 1u);
    ASSERT_TRUE(cache->loadDefaultGLPrograms());
    EXPECT_NE(cache->getGLProgram("position_texture_color"), nullptr);
    EXPECT_NE(cache->getGLProgram("position_texture"), nullptr);
}

// A program a state still uses stays cached; once only the cache holds it, it goes.
TEST_F(GLProgramStateTest, CacheDropsAProgramOnlyWhenNothingElseHoldsIt) {
    auto* cache = engine::GLProgramCache::getInstance();
    GLProgram* program = GLProgram::createWithFragment(kUniformColorFrag);
    cache->addGLProgram(program, "shared_key");
    GLProgramState* state = GLProgramState::create(program);
    // Keeps the state alive through the drain below. The state in turn holds the program, so the
    // cache is then not its only owner.
    state->retain();
    engine::AutoreleasePool::instance().drain();
    cache->removeGLProgramIfUnused("shared_key");
    EXPECT_EQ(cache->getGLProgram("shared_key"), program) << "dropped while a state used it";
    // Destroys the state and with it the extra hold on the program, so the same removal call now
    // succeeds.
    state->release();
    cache->removeGLProgramIfUnused("shared_key");
    EXPECT_EQ(cache->getGLProgram("shared_key"), nullptr);
    // An unknown key must be harmless, and asking for its removal must not create an entry.
    cache->removeGLProgramIfUnused("never_stored");
    EXPECT_EQ(cache->getGLProgram("never_stored"), nullptr);
}

TEST(RendererBatching, OneDrawCallPerRunOfEqualState) {
    Renderer* renderer = Renderer::getInstance();
    engine::Texture2D* a = gltest::texture(1, 1, {{255, 0, 0, 255}});
    engine::Texture2D* b = gltest::texture(1, 1, {{0, 255, 0, 255}});
    // Its u_color is never set, which is fine here because this test compares counts and not
    // pixels.
    GLProgramState* custom = GLProgramState::create(GLProgram::createWithFragment(kUniformColorFrag));
    struct Step {
        engine::Texture2D* texture;
        GLProgramState* state;
        BlendFunc blend;
    };
    const BlendFunc pre = BlendFunc::ALPHA_PREMULTIPLIED, off = BlendFunc::DISABLE;
    // A run continues while texture, program state and blend all match the previous quad. Only
    // neighbours merge: a, b, a costs three draws, because joining the two a quads would change
    // the painting order. A null state counts as the default state, so mixing the two doesn't
    // split a run.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        unsigned drawCalls;
    } cases[] = {
        {"same state", {{a, nullptr, pre}, {a, nullptr, pre}, {a, nullptr, pre}}, 1},
        {"null state is the default state", {{a, nullptr, pre}, {a, GLProgramState::getDefault(), pre}}, 1},
        {"textures alternate", {{a, nullptr, pre}, {b, nullptr, pre}, {a, nullptr, pre}}, 3},
        {"blend changes", {{a, nullptr, pre}, {a, nullptr, off}}, 2},
        {"program state changes", {{a, nullptr, pre}, {a, custom, pre}}, 2},
    };
    RenderTarget* target = RenderTarget::create(2, 2);
    for (const Case& c : cases) {
        target->begin();
        renderer->resetStats();
        for (const Step& s : c.steps)
            renderer->addQuad(gltest::quad(Rect(0, 0, 2, 2)), s.texture, s.state, s.blend);
        target->end();
        EXPECT_EQ(renderer->drawCallsLastFrame(), c.drawCalls) << c.name;
        // Merging may reduce the draws but must not lose quads, so this count equals the number of
        // steps in each case.
        EXPECT_EQ(renderer->quadsLastFrame(), c.steps.size()) << c.name;
    }
    engine::AutoreleasePool::instance().drain();
}

TEST(RendererBatching, ABatchLargerThanTheIndexBufferIsSplit) {
    Renderer* renderer = Renderer::getInstance();
    RenderTarget* target = RenderTarget::create(2, 2);
    target->begin();
    renderer->resetStats();
    // Identical state would normally give one draw. Ten quads beyond the limit fill one batch and
    // leave a second with 10, so exactly two draws are expected.
    for (int i = 0; i < Renderer::kMaxQuadsPerBatch + 10; ++i) {
        renderer->addQuad(gltest::quad(Rect(0, 0, 1, 1), {0, 0, 255, 255}), nullptr, nullptr,
                          BlendFunc::DISABLE);
    }
    target->end();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2u);
    // The quad covers the lower left of a 2 x 2 target. Rows of the image are counted from the
    // top, so the bottom one is row 1.
    EXPECT_TRUE(colorNear(pixelAt(target->readPixels(), 0, 1), {0, 0, 255, 255}));
    engine::AutoreleasePool::instance().drain();
}

}  // namespace

namespace {

// A vertex stage of its own that hands the fragment stage an extra varying: the quad's
// texture coordinate run through a uniform scale.
const char* const kScaledCoordVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
uniform float u_scale;
varying vec2 v_scaled;
void main() {
    gl_Position = u_projection * a_position;
    v_scaled = a_texCoord * u_scale;
}
)";
const char* const kScaledCoordFrag = R"(
precision mediump float;
varying vec2 v_scaled;
void main() { gl_FragColor = vec4(v_scaled.x, v_scaled.y, 0.0, 1.0); }
)";

TEST(GLProgramSourcesTest, AVertexStageOfItsOwnFeedsItsVaryings) {
    RenderTarget* target = RenderTarget::create(4, 1);
    GLProgram* program = GLProgram::createWithSources(kScaledCoordVert, kScaledCoordFrag);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // The scale is read by the vertex stage, so this also shows that uniforms set through the
    // state reach that stage and not just the fragment one.
    state->setUniformFloat("u_scale", 0.5f);
    target->begin();
    // Texture coordinates run 0..1 across the 4 columns and 0..1 from top to bottom.
    Renderer::getInstance()->addQuad(gltest::quad(Rect(0, 0, 4, 1)), nullptr, state, BlendFunc::DISABLE);
    target->end();
    engine::Image* pixels = target->readPixels();
    for (int x = 0; x < 4; ++x) {
        // Coordinates are sampled at pixel centres, (x + 0.5) / 4. Column 0 gives 0.125 * 0.5 *
        // 255 = 15.9, so red is 16, and column 3 gives 111.6, so 112. The single row has its
        // centre at 0.5, which makes green 0.5 * 0.5 * 255 = 63.75, or 64, in each column.
        EXPECT_TRUE(colorNear(pixelAt(pixels, x, 0),
                              {static_cast<uint8_t>(std::lround((x + 0.5) / 4 * 0.5 * 255)), 64, 0, 255}))
            << "column " << x;
    }
    // The fragment source is the working one from above, so the null result comes from the vertex
    // stage.
    EXPECT_EQ(GLProgram::createWithSources("not a shader", kScaledCoordFrag), nullptr);
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
