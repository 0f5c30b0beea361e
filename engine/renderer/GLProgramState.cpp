/*
 * Holds a set of uniform values for one program and uploads them when a draw needs them. A setter
 * finds or makes a slot, returns early if the value is the same, and otherwise flushes waiting
 * draws before it stores the new value and marks it dirty. apply() makes the program current,
 * sends the dirty values and binds the textures. Since several states can share one program, it
 * sends everything again when another state was applied in between.
 */
#include "engine/renderer/GLProgramState.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
// Starts at 1 because a program uses 0 for "no state applied yet".
uint64_t gNextStateId = 1;

// A bool uniform accepts an int, as GL sets both with glUniform1i. A sampler does not, so
// setUniformInt() cannot overwrite its texture unit.
bool typeFits(GLenum uniformType, GLenum wanted) {
    if (uniformType == wanted) return true;
    return wanted == GL_INT && uniformType == GL_BOOL;
}
}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        logError("SHADER: program state needs a program");
        return nullptr;
    }
    auto* state = new GLProgramState();
    assignRetained(state->_program, program);
    state->_id = gNextStateId++;
    return finishCreate(state);
}

GLProgramState* GLProgramState::getDefault() {
    static GLProgramState* shared = nullptr;
    if (shared) return shared;
    GLProgramCache* cache = GLProgramCache::getInstance();
    cache->loadDefaultGLPrograms();
    GLProgram* program = cache->getGLProgram(GLProgramCache::kPositionTextureColor);
    // A failure is not remembered, so the next call tries to build the program again.
    if (!program) return nullptr;
    shared = create(program);
    // The static pointer keeps its own reference, so the shared state outlives the callers that
    // use it.
    shared->retain();
    return shared;
}

GLProgramState::~GLProgramState() {
    for (Value& v : _values) releaseAndNull(v.texture);
    releaseAndNull(_program);
}

// Finds the value for `name` or adds a zeroed one; null means the setter has nothing to do. The
// pointer goes into `_values`, so it holds only until the next value is added.
GLProgramState::Value* GLProgramState::slot(std::string_view name, GLenum type) {
    const GLProgram::Uniform* uniform = _program->findUniform(name);
    if (!uniform || !typeFits(uniform->type, type)) {
        // Each name is reported once per state, as setters may run every frame.
        if (std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
            _reportedNames.emplace_back(name);
            logDebug("SHADER: program has no %s uniform \"%.*s\"; value ignored",
                     uniform ? "matching" : "such", static_cast<int>(name.size()), name.data());
        }
        return nullptr;
    }
    // The index is kept rather than the location, because a rebuilt program may move its uniforms
    // but keeps their order.
    const int index = _program->uniformIndex(name);
    for (Value& v : _values) {
        if (v.uniform == index) return &v;
    }
    if (type == GL_SAMPLER_2D && _nextTextureUnit >= GLStateCache::kMaxTextureUnits) {
        logError("SHADER: too many textures for one program; \"%.*s\" ignored", static_cast<int>(name.size()),
                 name.data());
        return nullptr;
    }
    Value v{};
    v.uniform = index;
    v.type = uniform->type == GL_BOOL ? GL_INT : uniform->type;
    v.dirty = true;
    // A sampler's integer is its texture unit, fixed here for the life of the state; setting
    // another texture later changes only what is bound to that unit.
    if (type == GL_SAMPLER_2D) v.intValue = _nextTextureUnit++;
    _values.push_back(v);
    _anyDirty = true;
    ++_version;
    return &_values.back();
}

void GLProgramState::changed(Value& value) {
    value.dirty = true;
    _anyDirty = true;
    ++_version;
}

void GLProgramState::setUniformTexture(std::string_view name, Texture2D* texture) {
    size_t before = _values.size();
    Value* v = slot(name, GL_SAMPLER_2D);
    if (!v) return;
    // A grown list means the slot is new. Its null texture says nothing about an earlier call, so
    // the first call goes through even when it passes null.
    if (_values.size() == before && v->texture == texture) return;
    Renderer::getInstance()->flushIfUsing(this);
    assignRetained(v->texture, texture);
    // changed() is not needed: the unit number stays the same, and apply() binds the texture every
    // time.
    ++_version;
}

void GLProgramState::setUniformInt(std::string_view name, int value) {
    size_t before = _values.size();
    Value* v = slot(name, GL_INT);
    if (!v || (_values.size() == before && v->intValue == value)) return;
    Renderer::getInstance()->flushIfUsing(this);
    v->intValue = value;
    changed(*v);
}

void GLProgramState::setUniformFloat(std::string_view name, float value) {
    size_t before = _values.size();
    Value* v = slot(name, GL_FLOAT);
    // A new slot holds 0, so without the size test a first call with 0 would be taken for no
    // change.
    if (!v || (_values.size() == before && v->floats[0] == value)) return;
    // Has to come before the write, so that draws waiting on this state go out with the old value.
    Renderer::getInstance()->flushIfUsing(this);
    v->floats[0] = value;
    changed(*v);
}

void GLProgramState::setUniformVec2(std::string_view name, const Vec2& value) {
    size_t before = _values.size();
    Value* v = slot(name, GL_FLOAT_VEC2);
    if (!v || (_values.size() == before && v->floats[0] == value.x && v->floats[1] == value.y)) return;
    Renderer::getInstance()->flushIfUsing(this);
    v->floats[0] = value.x;
    v->floats[1] = value.y;
    changed(*v);
}

void GLProgramState::setUniformVec4(std::string_view name, const Vec4& value) {
    size_t before = _values.size();
    Value* v = slot(name, GL_FLOAT_VEC4);
    const float incoming[4] = {value.x, value.y, value.z, value.w};
    // Compares bytes, so a NaN with the same bits counts as unchanged, unlike in the == tests of
    // the other setters.
    if (!v || (_values.size() == before && std::memcmp(v->floats, incoming, sizeof incoming) == 0)) return;
    Renderer::getInstance()->flushIfUsing(this);
    std::memcpy(v->floats, incoming, sizeof incoming);
    changed(*v);
}

// Writes to the current program, so apply() calls use() first. The location is looked up each time
// because a rebuild can change it.
void GLProgramState::upload(const Value& v) const {
    const GLint location = _program->uniforms()[static_cast<size_t>(v.uniform)].location;
    switch (v.type) {
        case GL_FLOAT:
            glUniform1f(location, v.floats[0]);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(location, 1, v.floats);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(location, 1, v.floats);
            break;
        case GL_INT:
        case GL_SAMPLER_2D:
            glUniform1i(location, v.intValue);
            break;
        default:
            break;
    }
}

void GLProgramState::apply(const Mat4& projection) {
    _program->use();
    _program->setProjection(projection);
    // GL keeps uniform values in the program, so values uploaded by another state of the
    // same program have to be replaced.
    if (_program->lastAppliedState() != _id) {
        for (Value& v : _values) v.dirty = true;
        _anyDirty = !_values.empty();
        _program->setLastAppliedState(_id);
    }
    GLStateCache& gl = GLStateCache::instance();
    for (Value& v : _values) {
        if (_anyDirty && v.dirty) {
            upload(v);
            v.dirty = false;
        }
        // Done even when no value is dirty, because texture units are shared by all programs and
        // another draw may have bound something else there. A null texture binds name 0.
        if (v.type == GL_SAMPLER_2D) gl.bindTexture(v.intValue, v.texture ? v.texture->getName() : 0);
    }
    _anyDirty = false;
}

}  // namespace engine
