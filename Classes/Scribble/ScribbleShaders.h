#pragma once

// The painting programs. The brush decides where paint goes (its texels above
// "f_alpha_value_brush"); the target picture, sampled under the same spot, decides
// the colour.
//
// ScribbleShader_vert is the engine's standard textured-quad vertex stage (position,
// texture coordinate, colour; "v_texCoord", "v_fragmentColor") that also hands on
// where each brush corner falls in the target and shape pictures: brush texel
// v_texCoord lies at a_quadData + v_texCoord * "v_texSize_brush" target points (a_quadData
// is where the dab's top-left corner falls, one value a dab, so a stroke's dabs share
// one draw), which divided by "v_texSize_target" ("v_texSize_shape") is the target's
// (shape's) texture coordinate. Texture coordinates are affine across the quad, so
// interpolating them is exact, and the fragment stages sample without computing them.
//
// ScribbleShader_frag drops target texels below "f_alpha_value_target".
// ScribbleSolidShader_frag is ScribbleShader_frag for solid output ("v_solid_brush" not
// 0) with the graded branch taken out: llvmpipe works out a branch on a uniform for
// every fragment, so the graded alpha would cost every solid dab too.
// ScribbleCopyShader_frag is ScribbleSolidShader_frag for a threshold of 0 on the target
// (no texel lies below it) and a brush of opaque white (the colour multiplies nothing):
// the target texel is copied as it is, the same pixels for less work a fragment.
// ScribbleShapeShader_frag also clips every dab to the non-transparent texels of
// "s_texture_shape" and can take the solid colour "v_target_color" instead of the
// target picture ("v_taret_type_color" = 1).
extern const char* const ScribbleShader_vert;
extern const char* const ScribbleShader_frag;
extern const char* const ScribbleSolidShader_frag;
extern const char* const ScribbleCopyShader_frag;
extern const char* const ScribbleShapeShader_frag;
