/*
 * Adds a clip mask and a solid colour to the base painter by sending both to the shader as
 * uniforms. The setters skip their uniforms while programState() is null, so setBrushShader has to
 * run first. The two setTarget overloads switch between picture and colour, and hasPaintSource
 * reports whether a mask and one of those sources are present.
 */
#include "Scribble/ScribbleShape.h"

#include "Scribble/ScribbleAssert.h"
#include "Scribble/ScribbleShaders.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgramState.h"

namespace {
const char* const kFile = "Classes/Scribble/ScribbleShape";
}

ScribbleShape::ScribbleShape(engine::Sprite* brush) : Scribble(brush) {}

ScribbleShape::~ScribbleShape() {
    engine::releaseAndNull(_shape);
}

void ScribbleShape::setBrushShader() {
    installProgram(ScribbleShapeShader_frag, std::string(kScribbleShaderName) + "/shape");
}

void ScribbleShape::setTarget(engine::Sprite* target) {
    SCRIBBLE_ASSERT(target, "target can not be null", kFile);
    if (!target) return;
    Scribble::setTarget(target);
    _usesColor = false;
    if (engine::GLProgramState* state = programState()) state->setUniformInt("v_taret_type_color", 0);
}

// The components go to the shader unchanged, so red at half opacity is passed as (0.5, 0, 0, 0.5).
void ScribbleShape::setTarget(const engine::Color4F& color) {
    _usesColor = true;
    engine::GLProgramState* state = programState();
    if (!state) return;
    state->setUniformVec4("v_target_color", engine::Vec4{color.r, color.g, color.b, color.a});
    state->setUniformInt("v_taret_type_color", 1);
}

engine::Sprite* ScribbleShape::getTarget() const {
    return _shape;
}

void ScribbleShape::setShape(engine::Sprite* shape) {
    SCRIBBLE_ASSERT(shape, "shape can not be null", kFile);
    if (!shape) return;
    // A different sprite with the same texture is not adopted: the sprite already held stays, with
    // its position and size.
    if (_shape && shape->getTexture() == _shape->getTexture()) return;
    engine::assignRetained(_shape, shape);
    setShapeTexture(shape);
}

void ScribbleShape::setShapeTexture(engine::Sprite* shape) {
    engine::GLProgramState* state = programState();
    if (!shape || !state) return;
    // The size is read once, at this call; _shape itself is left alone.
    const engine::Size& size = shape->getContentSize();
    state->setUniformVec2("v_texSize_shape", engine::Vec2(size.width, size.height));
    state->setUniformTexture("s_texture_shape", shape->getTexture());
}

bool ScribbleShape::hasPaintSource() const {
    return _shape && (_usesColor || _target);
}
