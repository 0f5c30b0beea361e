#pragma once

// Fragment stages of the painting programs, compiled against the engine's standard
// vertex stage. The brush decides where paint goes (its texels above
// "f_alpha_value_brush"); the target picture, sampled under the same spot, decides
// the colour.
//
// ScribbleShader_frag samples "s_texture_target" and drops target texels below
// "f_alpha_value_target". ScribbleShapeShader_frag also clips every dab to the
// non-transparent texels of "s_texture_shape" and can take the solid colour
// "v_target_color" instead of the target picture ("v_taret_type_color" = 1).
extern const char* const ScribbleShader_frag;
extern const char* const ScribbleShapeShader_frag;
