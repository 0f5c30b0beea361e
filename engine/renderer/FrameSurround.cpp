/*
 * Paints the backdrop round the frame in one fragment shader: a radial gradient over the whole
 * surface, darkened by a shadow that fades with distance from the frame. gl_FragCoord counts y
 * upwards, so the page's 40% from the top is 0.6 here. stateFor() builds the program on its first
 * call, sets the fixed colours once and refreshes the sizes on every later call.
 */
#include "engine/renderer/FrameSurround.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {

// The page's "radial-gradient(circle at 50% 40%, centre, middle 70%, edge)" reaching
// its farthest corner, and its canvas's "box-shadow: 0 0 48px" of the edge colour at
// 0.6: a blur of 48 pixels is a Gaussian of sigma 24, whose edge profile is near enough
// a logistic curve.
const char* const kSurroundFrag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec2 u_surface;
uniform vec4 u_frame;
uniform float u_sigma;
uniform vec4 u_centre;
uniform vec4 u_middle;
uniform vec4 u_edge;
void main() {
    vec2 p = gl_FragCoord.xy;
    vec2 centre = vec2(0.5, 0.6) * u_surface;
    float t = distance(p, centre) / length(centre);
    vec3 colour = t < 0.7 ? mix(u_centre.rgb, u_middle.rgb, t / 0.7)
                          : mix(u_middle.rgb, u_edge.rgb, min((t - 0.7) / 0.3, 1.0));
    vec2 outside = max(max(u_frame.xy - p, p - u_frame.zw), 0.0);
    float shade = 0.6 / (1.0 + exp(1.702 * length(outside) / u_sigma));
    gl_FragColor = vec4(mix(colour, u_edge.rgb, shade), 1.0);
}
)";

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x8a4d86 gives 138 / 255, about 0.54,
// for red.
Vec4 rgb(unsigned colour) {
    return {((colour >> 16) & 0xff) / 255.f, ((colour >> 8) & 0xff) / 255.f, (colour & 0xff) / 255.f, 1.f};
}

}  // namespace

GLProgramState* FrameSurround::stateFor(const PixelRect& frame, int wide, int high, float pixelRatio) {
    if (!_tried) {
        // Set before the build, so a failure is neither retried nor logged again; later calls stop
        // at the null check on `_state`.
        _tried = true;
        GLProgram* program = GLProgram::createWithFragment(kSurroundFrag);
        if (!program) {
            logError("RENDERER: no program for the window's surround; it shows black");
            return nullptr;
        }
        assignRetained(_state, GLProgramState::create(program));
        _state->setUniformVec4("u_centre", rgb(kCentre));
        _state->setUniformVec4("u_middle", rgb(kMiddle));
        _state->setUniformVec4("u_edge", rgb(kEdge));
    }
    if (!_state) return nullptr;
    GLProgramState* state = _state;
    state->setUniformVec2("u_surface", Vec2(static_cast<float>(wide), static_cast<float>(high)));
    state->setUniformVec4("u_frame",
                          Vec4{static_cast<float>(frame.x), static_cast<float>(frame.y),
                               static_cast<float>(frame.right()), static_cast<float>(frame.top())});
    // The blur is measured in window points and the shader in surface pixels: at a ratio of 2 the
    // sigma is 48.
    state->setUniformFloat("u_sigma", 24.f * pixelRatio);
    return state;
}

}  // namespace engine
