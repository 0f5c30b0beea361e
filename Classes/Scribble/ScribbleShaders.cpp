/*
 * GLSL sources for one vertex stage and four fragment stages that stamp a target picture through a
 * brush. The vertex stage turns a brush coordinate into a spot on the target: a 40 by 40 brush at
 * (100, 60) has its middle at (120, 80), which on a 200 by 100 target is (0.6, 0.8). The fragment
 * stages discard by brush alpha first, then pick the colour. Uniforms are set by name from C++, so
 * a renamed one must change on both sides, odd spellings included.
 */
#include "Scribble/ScribbleShaders.h"

// a_quadData is where the brush picture's top-left corner falls in the target, in target
// points with y downwards. Graded output fades alpha in from the brush
// picture's top-left corner.

const char* const ScribbleShader_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec2 a_quadData;
uniform mat4 u_projection;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texSize_shape;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_targetCoord;
varying vec2 v_shapeCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    vec2 spot = a_quadData + a_texCoord * v_texSize_brush;
    v_targetCoord = spot / v_texSize_target;
    v_shapeCoord = spot / v_texSize_shape;
}
)";

// The two tests differ at the threshold: a brush texel exactly on it is dropped, a target texel
// exactly on it is kept. Graded output scales only alpha, by half the distance from the corner: 0
// at (0, 0), about 0.35 at (0.5, 0.5) and about 0.71 at (1, 1), so it never reaches full strength.
const char* const ScribbleShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_targetCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec4 target = texture2D(s_texture_target, v_targetCoord);
    if (target.a < f_alpha_value_target) discard;
    vec4 color = v_fragmentColor * target;
    if (v_solid_brush == 0) color.a *= length(v_texCoord) / 2.0;
    gl_FragColor = color;
}
)";

// Keeps the same tests in the same order as the program above, so a change to either test belongs
// in both. The brush picture gives only its alpha; its own colours never reach the canvas.
const char* const ScribbleSolidShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_targetCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec4 target = texture2D(s_texture_target, v_targetCoord);
    if (target.a < f_alpha_value_target) discard;
    gl_FragColor = v_fragmentColor * target;
}
)";

// Vertex colour is not read, so a tint or opacity on the brush has no effect here. Transparent
// target texels are written out instead of discarded.
const char* const ScribbleCopyShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec2 v_targetCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform float f_alpha_value_brush;
void main() {
    if (texture2D(s_texture_brush, v_texCoord).a <= f_alpha_value_brush) discard;
    gl_FragColor = texture2D(s_texture_target, v_targetCoord);
}
)";

// The mask test is for exactly zero, so a faint shape texel lets the paint through at full
// strength. Target and shape are sampled from one spot, each divided by its own size: spot (50,
// 50) reads (0.25, 0.25) of a 200 by 200 target and (0.5, 0.5) of a 100 by 100 shape.
const char* const ScribbleShapeShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_targetCoord;
varying vec2 v_shapeCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform sampler2D s_texture_shape;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
uniform vec4 v_target_color;
uniform int v_taret_type_color;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec4 target = v_target_color;
    if (v_taret_type_color == 0) target = texture2D(s_texture_target, v_targetCoord);
    vec4 shape = texture2D(s_texture_shape, v_shapeCoord);
    if (shape.a == 0.0) discard;
    vec4 color = target * v_fragmentColor;
    if (v_solid_brush == 0) color.a *= length(v_texCoord) / 2.0;
    gl_FragColor = color;
}
)";
