/*
 * Compiles, links and describes shader programs, and makes them again after a lost context. Both
 * create functions go through build(), which keeps the sources, links the stages and lists the
 * active uniforms. Every object enters itself in a set of live programs, which rebuildAllGL()
 * walks to run build() again from the kept sources. Program states refer to uniforms by their
 * place in the list, so a rebuild may change locations but not the order.
 */
#include "engine/renderer/GLProgram.h"

#include <cstring>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"

namespace engine {

namespace {

const char* const kStandardVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Works for shaders and programs, which GL queries through separate calls. It has to run while the
// object still exists, so callers read the log before they reset the handle.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the closing zero, so 1 also means an empty log.
    if (length <= 1) return "(no log)";
    std::string text(static_cast<size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Cuts the text at its first zero, dropping the terminator that was counted in the length.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Returns an empty handle, already logged, when the stage cannot be created or compiled; build()
// only has to test the handle.
GLShader compile(GLenum stage, const std::string& source) {
    GLShader shader(glCreateShader(stage));
    if (!shader) {
        logError("SHADER: glCreateShader failed");
        return shader;
    }
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logError("SHADER: %s stage does not compile: %s", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 infoLog(shader.get(), false).c_str());
        shader.reset();
    }
    return shader;
}

}  // namespace

const char* const GLProgram::kPositionTextureColorFrag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const GLProgram::kPositionTextureFrag = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

namespace {
// A static inside a function is created on first use, so a program made during static
// initialisation elsewhere still finds the set ready.
std::unordered_set<GLProgram*>& livePrograms() {
    static std::unordered_set<GLProgram*> programs;
    return programs;
}
}  // namespace

GLProgram::GLProgram() {
    livePrograms().insert(this);
}

GLProgram::~GLProgram() {
    livePrograms().erase(this);
}

// Goes on after a failure, so one broken program does not keep the others from being rebuilt.
int GLProgram::rebuildAllGL() {
    int failed = 0;
    for (GLProgram* program : livePrograms()) {
        if (!program->rebuild()) ++failed;
    }
    return failed;
}

bool GLProgram::rebuild() {
    // The old name died with the context; deleting it could hit a new object.
    _program.abandon();
    // Moving the list out leaves `_uniforms` empty, so if build() fails before readUniforms(),
    // `after` is empty too and no old location is taken for a new one.
    const std::vector<Uniform> before = std::move(_uniforms);
    const bool built = build(_vertexSource, _fragmentSource);
    // GL may give a uniform another location in the new program; the order stays.
    std::vector<Uniform> after = std::move(_uniforms);
    _uniforms = before;
    for (Uniform& u : _uniforms) {
        // A uniform that the new program lacks keeps its place with location -1, which the
        // glUniform calls ignore. Removing the entry would shift the indices that program states
        // hold.
        u.location = -1;
        for (const Uniform& now : after) {
            if (now.name == u.name) u.location = now.location;
        }
    }
    // A new program starts with none of the earlier values. Forgetting the projection forces its
    // upload, and 0 matches no state id, since those start at 1, so the next state applied sends
    // all its values.
    _projectionKnown = false;
    _lastAppliedState = 0;
    if (!built) logError("SHADER: a program could not be made again after the GL context was lost");
    return built;
}

GLProgram* GLProgram::createWithFragment(const std::string& fragmentSource) {
    return createWithSources(kStandardVertex, fragmentSource);
}

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram();
    return finishCreate(program, program->build(vertexSource, fragmentSource));
}

// Used for the first build and for rebuilds. Each failure is logged and returns false; the local
// shader handles delete their objects on every way out.
bool GLProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    GLShader vertex = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return false;
    GLShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) return false;
    _program.reset(glCreateProgram());
    if (!_program) {
        logError("SHADER: glCreateProgram failed");
        return false;
    }
    GLuint p = _program.get();
    glAttachShader(p, vertex.get());
    glAttachShader(p, fragment.get());
    // Attribute locations take effect only at linking, so they are bound before it. All programs
    // share these numbers, and binding a name that the vertex stage does not use does no harm.
    glBindAttribLocation(p, kAttribPosition, "a_position");
    glBindAttribLocation(p, kAttribColor, "a_color");
    glBindAttribLocation(p, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(p, kAttribQuadData, "a_quadData");
    glLinkProgram(p);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // The program keeps what it needs; the shader objects can go with this scope.
    glDetachShader(p, vertex.get());
    glDetachShader(p, fragment.get());
    if (!ok) {
        logError("SHADER: program does not link: %s", infoLog(p, true).c_str());
        // Drops the unlinked program, so getProgram() gives 0; its log has been read by now.
        _program.reset();
        return false;
    }
    _readsQuadData = glGetAttribLocation(p, "a_quadData") >= 0;
    readUniforms();
    // Must follow readUniforms(), which sets `_projectionLocation`. A program without u_projection
    // carries no depth, whatever its position type.
    _carriesDepth = _projectionLocation >= 0 && positionHasDepth(p);
    return true;
}

// Tests the declared type of a_position only: vec4, as in the standard stage, gives true and vec2
// gives false. That z really passes through u_projection is left to the author of the vertex
// stage.
bool GLProgram::positionHasDepth(GLuint p) {
    GLint count = 0, maxLength = 0;
    glGetProgramiv(p, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(p, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // At least one character, even when the program has no active attributes and the longest name
    // is 0.
    std::string buffer(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(p, static_cast<GLuint>(i), maxLength, &length, &size, &type, buffer.data());
        if (std::string_view(buffer.data(), static_cast<size_t>(length)) == "a_position")
            return type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
    }
    return false;
}

// Lists the active uniforms in the order GL reports them; one that the linker removed does not
// appear, so setting it later finds nothing.
void GLProgram::readUniforms() {
    GLuint p = _program.get();
    GLint count = 0, maxLength = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(p, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string buffer(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');
    _uniforms.clear();
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), maxLength, &length, &size, &type, buffer.data());
        std::string name(buffer.data(), static_cast<size_t>(length));
        // GL reports an array by its first element. "u_x[0]" has 6 characters and is cut to 3,
        // leaving "u_x", the name callers use; asking for its location still gives element 0.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
        GLint location = glGetUniformLocation(p, name.c_str());
        // Built-in uniforms can be active without having a location; they cannot be set, so they
        // are left out.
        if (location < 0) continue;
        _uniforms.push_back({name, location, type, size});
    }
    _projectionLocation = getUniformLocation("u_projection");
}

// The pointer goes into the list itself, so it is not to be kept across a rebuild; uniformIndex()
// gives a reference that lasts.
const GLProgram::Uniform* GLProgram::findUniform(std::string_view name) const {
    for (const Uniform& u : _uniforms) {
        if (u.name == name) return &u;
    }
    return nullptr;
}

int GLProgram::uniformIndex(std::string_view name) const {
    for (size_t i = 0; i < _uniforms.size(); ++i) {
        if (_uniforms[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

GLint GLProgram::getUniformLocation(std::string_view name) const {
    const Uniform* u = findUniform(name);
    return u ? u->location : -1;
}

void GLProgram::use() {
    GLStateCache::instance().useProgram(_program.get());
}

void GLProgram::setProjection(const Mat4& projection) {
    if (_projectionLocation < 0) return;
    // The bytes are compared, so 0 and -0 count as different, which costs no more than a spare
    // upload.
    if (_projectionKnown && std::memcmp(_projection.m, projection.m, sizeof projection.m) == 0) return;
    // glUniformMatrix4fv writes to the current program, so this one has to be current first.
    use();
    glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, projection.m);
    _projection = projection;
    _projectionKnown = true;
}

}  // namespace engine
