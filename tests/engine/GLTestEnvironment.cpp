/*
 * Gives the whole test run one offscreen GL view and returns the engine to a fresh state after
 * each test. The environment registers itself during static initialisation; its SetUp makes the
 * view and installs the listener that does the resetting. The gltest helpers build quads and
 * textures, read and compare pixels, and imitate the loss of a GL context.
 */
#include "GLTestEnvironment.h"

#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace {
// Holds a reference from SetUp to TearDown, and stays null if no context could be made.
engine::GLView* gView = nullptr;

// Whatever a test did, the next one starts on a fresh engine and the view as it was made.
class FreshEngineAfterEachTest : public ::testing::EmptyTestEventListener {
    // GoogleTest calls this after the fixture's TearDown, so a fixture can still use the engine
    // while cleaning up.
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::shutdown();
        if (gView) {
            gView->setDesignResolutionSize(GLTestEnvironment::kFrameWidth, GLTestEnvironment::kFrameHeight,
                                           engine::ResolutionPolicy::SHOW_ALL);
        }
    }
};

// The variable exists only so that the registration runs before main. GoogleTest takes ownership
// of the environment and deletes it.
const auto* gRegistered = ::testing::AddGlobalTestEnvironment(new GLTestEnvironment);
}  // namespace

void GLTestEnvironment::SetUp() {
    gView = engine::GLView::createOffscreen(kFrameWidth, kFrameHeight);
    ASSERT_NE(gView, nullptr) << "no offscreen GLES 2 context";
    // The reference must be taken before the drain, which would otherwise drop the pool's hold on
    // the new view.
    gView->retain();
    engine::AutoreleasePool::instance().drain();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineAfterEachTest);
}

void GLTestEnvironment::TearDown() {
    // The engine lets go of its GL objects while the context still exists.
    engine::shutdown();
    releaseAndNull(gView);
}

engine::GLView* GLTestEnvironment::view() {
    return gView;
}

namespace gltest {

// Deletes the GL objects behind the engine's back, so its wrappers are left holding names that no
// longer exist. Queued quads are flushed first because they still refer to those objects. The
// current program is unbound because GL only marks a program in use for deletion.
void loseContext() {
    engine::Renderer::getInstance()->flush();
    glUseProgram(0);
    // Names are small numbers handed out from 1; a test run makes far fewer than this.
    constexpr GLuint kNames = 1u << 16;
    // Name 0 is skipped since it stands for GL's default objects.
    for (GLuint name = 1; name < kNames; ++name) {
        glDeleteTextures(1, &name);
        glDeleteBuffers(1, &name);
        glDeleteFramebuffers(1, &name);
        glDeleteRenderbuffers(1, &name);
        // Unlike the calls above, deleting a program or shader name that doesn't exist is a GL
        // error, hence the checks.
        if (glIsProgram(name)) glDeleteProgram(name);
        if (glIsShader(name)) glDeleteShader(name);
    }
    // Deleting a name that names nothing of a kind is no error, but ask anyway.
    GLenum error = glGetError();
    while (error != GL_NO_ERROR) error = glGetError();
}

// World y points up while texture v runs down, so the top corners get v = 0 and the image's first
// row appears at the top. Rect(2, 0, 1, 1) has its top left at (2, 1) and bottom right at (3, 0).
engine::Quad quad(const engine::Rect& rect, engine::Color4B color) {
    float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    engine::Quad q;
    q.tl = {{x0, y1}, color, {0.f, 0.f}};
    q.bl = {{x0, y0}, color, {0.f, 1.f}};
    q.tr = {{x1, y1}, color, {1.f, 0.f}};
    q.br = {{x1, y0}, color, {1.f, 1.f}};
    return q;
}

// Pixels are listed row by row and must hold at least width * height entries. Their memory is read
// directly as bytes, which relies on Color4B being four packed bytes in r, g, b, a order.
engine::Texture2D* texture(int width, int height, const std::vector<engine::Color4B>& pixels,
                           bool premultiplied) {
    engine::Image* image = engine::Image::create();
    image->initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), width, height,
                           premultiplied);
    engine::Texture2D* t = engine::Texture2D::createWithImage(image);
    if (t) t->setAliasTexParameters();
    return t;
}

engine::Color4B pixelAt(engine::Image* image, int x, int y) {
    // Expects four bytes per pixel and coordinates inside the image. In an image 2 wide, pixel (0,
    // 1) starts at byte (1 * 2 + 0) * 4 = 8.
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance) {
    int channels[4][2] = {
        {actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}, {actual.a, expected.a}};
    for (auto& c : channels) {
        // The tolerance is inclusive and applies to each channel separately: with a tolerance of
        // 2, 62 matches 64 but 61 does not.
        if (std::abs(c[0] - c[1]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << "), want (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ", " << int(expected.a) << ") +-" << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gltest
