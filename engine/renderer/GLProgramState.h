#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/GL.h"

namespace engine {

class GLProgram;
class Texture2D;

// Uniform values for one program, kept on the CPU and uploaded when the program is
// used. Values reach GL only when they changed since this state was last applied.
// Setting a value that differs from the stored one first draws the quads already
// queued with this state, so they keep the values they were queued with.
class GLProgramState : public Ref {
public:
    // Retains `program`. Null for a null program. Auto-released.
    static GLProgramState* create(GLProgram* program);
    // The shared state of the default sprite program ("position_texture_color"), with no
    // custom uniforms. Null only when the program cannot be built. Owned by the engine.
    static GLProgramState* getDefault();

    GLProgram* getGLProgram() const { return _program; }

    // Each setter ignores (with one debug line a name) a name the program lacks or a
    // value of the wrong kind. Textures take units 1, 2, ... in the order they are first
    // set: unit 0 belongs to the quad's own texture, which programs sample as
    // "u_texture". The state retains the textures it holds.
    void setUniformTexture(std::string_view name, Texture2D* texture);
    void setUniformInt(std::string_view name, int value);
    void setUniformFloat(std::string_view name, float value);
    void setUniformVec2(std::string_view name, const Vec2& value);
    void setUniformVec4(std::string_view name, const Vec4& value);

    // Uses the program, uploads the projection and the changed values, binds textures.
    void apply(const Mat4& projection);

    // Changes whenever a stored value changes.
    uint64_t version() const { return _version; }
    // Unique to this state for the life of the process.
    uint64_t id() const { return _id; }

private:
    struct Value {
        int uniform;  // its place in the program's uniforms()
        GLenum type;  // GL_FLOAT, GL_FLOAT_VEC2, GL_FLOAT_VEC4, GL_INT, GL_SAMPLER_2D
        float floats[4];
        int intValue;  // the int, or the texture unit of a sampler
        Texture2D* texture;
        bool dirty;
    };

    GLProgramState() = default;
    ~GLProgramState() override;
    // The slot for `name`, created on first use; null when the program lacks it or its
    // type is not `type` (samplers: GL_SAMPLER_2D; ints also fit bool uniforms).
    Value* slot(std::string_view name, GLenum type);
    void changed(Value& value);
    void upload(const Value& value) const;

    GLProgram* _program = nullptr;
    std::vector<Value> _values;
    std::vector<std::string> _reportedNames;
    int _nextTextureUnit = 1;
    uint64_t _version = 1;
    uint64_t _id = 0;
    bool _anyDirty = false;
};

}  // namespace engine
