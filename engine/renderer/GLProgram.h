#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLHandle.h"

namespace engine {

// A linked shader program made of the standard vertex stage and a fragment stage.
// The vertex stage takes attributes a_position (vec4, already in world or target
// space), a_texCoord (vec2) and a_color (vec4, normalised bytes) and the uniform
// "u_projection"; it passes the varyings v_texCoord and v_fragmentColor on. A vertex
// stage of its own may also read a_quadData (vec2): one value for all four corners of
// a quad (Renderer::setQuadData), so quads that differ only in it still share a draw.
// A vertex stage that takes a_position as vec3 or vec4 must carry its z through
// u_projection as the standard one does: the renderer orders hidden pixels by it.
class GLProgram : public Ref {
public:
    // Compiles `fragmentSource` as given against the standard vertex stage. Null, with
    // the GL info log in the log, when compiling or linking fails. Auto-released.
    static GLProgram* createWithFragment(const std::string& fragmentSource);
    // Compiles both stages as given. The vertex stage reads the same attributes (bound
    // to the same locations) and, when it has one, the "u_projection" uniform; it may
    // pass more varyings than the standard one. Null (logged) on failure. Auto-released.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    // Fragment stages of the built-in programs.
    static const char* const kPositionTextureColorFrag;  // texture * colour
    static const char* const kPositionTextureFrag;       // texture alone

    // -1 when the program has no active uniform of that name.
    GLint getUniformLocation(std::string_view name) const;
    GLuint getProgram() const { return _program.get(); }
    // Makes this the current program (through the state cache).
    void use();

    struct Uniform {
        std::string name;  // without a trailing "[0]"
        GLint location;
        GLenum type;
        GLint size;
    };
    const std::vector<Uniform>& uniforms() const { return _uniforms; }
    // Null when there is no such active uniform.
    const Uniform* findUniform(std::string_view name) const;
    // The place of `name` in uniforms(), which stays the same for the program's life;
    // -1 when there is no such uniform.
    int uniformIndex(std::string_view name) const;

    // Uploads the projection when it differs from what this program last received.
    void setProjection(const Mat4& projection);

    // Bookkeeping for GLProgramState: GL keeps uniform values per program, so a state
    // can skip uploads only when it was the last one applied to this program.
    uint64_t lastAppliedState() const { return _lastAppliedState; }
    void setLastAppliedState(uint64_t stateId) { _lastAppliedState = stateId; }

    // Attribute locations bound before linking.
    static constexpr GLuint kAttribPosition = 0;
    static constexpr GLuint kAttribColor = 1;
    static constexpr GLuint kAttribTexCoord = 2;
    static constexpr GLuint kAttribQuadData = 3;
    // True when the vertex stage reads a_quadData.
    bool readsQuadData() const { return _readsQuadData; }
    // True when the vertex stage takes a z with a_position and projects it with
    // u_projection, so draws may be given depths.
    bool carriesDepth() const { return _carriesDepth; }

    // After a lost GL context: compiles and links every live program again from its
    // sources. Each keeps its uniforms in the order it had (program states refer to them
    // by place) at their new locations, and every state uploads its values again. The
    // programs that could not be made again (logged).
    static int rebuildAllGL();

private:
    GLProgram();
    ~GLProgram() override;
    bool build(const std::string& vertexSource, const std::string& fragmentSource);
    bool rebuild();
    void readUniforms();
    static bool positionHasDepth(GLuint program);

    GLProgramObject _program;
    std::string _vertexSource, _fragmentSource;
    std::vector<Uniform> _uniforms;
    GLint _projectionLocation = -1;
    Mat4 _projection;
    bool _projectionKnown = false;
    uint64_t _lastAppliedState = 0;
    bool _readsQuadData = false;
    bool _carriesDepth = false;
};

}  // namespace engine
