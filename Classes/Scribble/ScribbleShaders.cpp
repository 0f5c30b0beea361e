#include "Scribble/ScribbleShaders.h"

// "v_texCoord_target" is where the brush picture's top-left corner falls in the target,
// in target points with y downwards, so brush texel v_texCoord lands on target point
// v_texCoord_target + v_texCoord * v_texSize_brush. Graded output fades alpha in from
// the brush picture's top-left corner.

const char* const ScribbleShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texCoord_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec2 spot = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, spot);
    if (target.a < f_alpha_value_target) discard;
    vec4 color = v_fragmentColor * target;
    if (v_solid_brush == 0) color.a *= length(v_texCoord) / 2.0;
    gl_FragColor = color;
}
)";

const char* const ScribbleShapeShader_frag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform sampler2D s_texture_shape;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texSize_shape;
uniform vec2 v_texCoord_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
uniform vec4 v_target_color;
uniform int v_taret_type_color;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec2 spot = v_texCoord_target + v_texCoord * v_texSize_brush;
    vec4 target = v_target_color;
    if (v_taret_type_color == 0) target = texture2D(s_texture_target, spot / v_texSize_target);
    vec4 shape = texture2D(s_texture_shape, spot / v_texSize_shape);
    if (shape.a == 0.0) discard;
    vec4 color = target * v_fragmentColor;
    if (v_solid_brush == 0) color.a *= length(v_texCoord) / 2.0;
    gl_FragColor = color;
}
)";
