// Brush painting written straight on OpenGL ES 2 (an SDL GLES 2.0 context, vsync off):
// the canvas is a texture behind a framebuffer object, each dab two triangles of a
// position-texcoord-colour shader over the brush texture. `--mode flush` uploads and
// draws each dab on its own, as a naive painter does; `--mode batch` puts a frame's
// dabs into one buffer and draws them with one call. Each frame then draws the canvas
// on the screen, reads back the pixel under the last dab and swaps.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "PeerWork.h"

namespace {

const char* const kProgram = "dabs_gles2";

// Sent to GL as raw bytes, so the layout matters: 16 bytes of floats and 4 of colour make 20 a
// vertex and 120 a quad, and main gives the same offsets to glVertexAttribPointer.
struct Vertex {
    float x, y;  // screen pixels, y down
    float u, v;
    uint8_t rgba[4];
};
using Quad = std::array<Vertex, 6>;

enum Attribute : GLuint { kPosition, kTexCoord, kColour };

// With u_scale at (2 / 720, -2 / 1280), pixel (0, 0) becomes (-1, 1), the top left of clip space,
// and (720, 1280) becomes (1, -1). The negative y turns rows that count down into GL's upward
// axis.
const char* const kVertexShader = R"(
uniform vec2 u_scale;
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_colour;
varying vec2 v_texcoord;
varying vec4 v_colour;
void main() {
    v_texcoord = a_texcoord;
    v_colour = a_colour;
    gl_Position = vec4(a_position * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// The brush is white with its shape in alpha, so the product is the paint colour with the brush's
// softness; a white vertex colour leaves the canvas texels as they are.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_colour;
void main() {
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_colour;
}
)";

GLuint shader(GLenum type, const char* source) {
    const GLuint id = glCreateShader(type);
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint compiled = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        glGetShaderInfoLog(id, sizeof log, nullptr, log);
        peer::fail(kProgram, std::string("shader: ") + log);
    }
    return id;
}

GLuint program() {
    const GLuint id = glCreateProgram();
    glAttachShader(id, shader(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(id, shader(GL_FRAGMENT_SHADER, kFragmentShader));
    // Locations take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(id, kPosition, "a_position");
    glBindAttribLocation(id, kTexCoord, "a_texcoord");
    glBindAttribLocation(id, kColour, "a_colour");
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) peer::fail(kProgram, "the shader program does not link");
    return id;
}

// Leaves the new texture bound. A null rgba reserves storage with undefined contents, which the
// caller must clear or fill.
GLuint texture(int width, int height, const void* rgba, GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL's default minifying filter wants mipmaps, which are never made here, and GLES 2 samples a
    // texture whose sides aren't powers of two, such as the canvas, only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

// Two triangles over (x0, y0)-(x1, y1) showing the texture from (u0, v0) to (u1, v1).
Quad quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          const uint8_t* rgba) {
    // The other corners start as copies of the top left one, so all share one colour, and then
    // take the far x or y with its matching u or v. The triangles meet along the diagonal from tr
    // to bl.
    const Vertex tl{x0, y0, u0, v0, {rgba[0], rgba[1], rgba[2], rgba[3]}};
    Vertex tr = tl, bl = tl, br = tl;
    tr.x = br.x = x1;
    tr.u = br.u = u1;
    bl.y = br.y = y1;
    bl.v = br.v = v1;
    return {tl, tr, bl, bl, tr, br};
}

// Replaces the contents of the bound buffer and draws them as count * 6 vertices; 200 dabs are
// 24,000 bytes and 1,200 vertices. It relies on main having bound the buffer and set the attribute
// pointers.
void upload(const Quad* quads, size_t count) {
    // glBufferData, not glBufferSubData: the driver may hand out fresh storage each time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Quad) * count), quads, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * count));
}

}  // namespace

int main(int argc, char** argv) {
    const peer::Command command{
        kProgram, "--mode flush|batch [--dabs D] [--frames F] [--warmup W] [--step S]", "--dabs", 200};
    const peer::Options options = peer::parseOptions(argc, argv, command);
    const bool batch = options.mode == "batch";

    if (SDL_Init(SDL_INIT_VIDEO) != 0) peer::failSdl(kProgram, "SDL_Init");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow(kProgram, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, peer::kScreenW,
                         peer::kScreenH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) peer::failSdl(kProgram, "window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) peer::failSdl(kProgram, "GLES 2.0 context");
    SDL_GL_SetSwapInterval(0);

    const GLuint shaders = program();
    glUseProgram(shaders);
    glUniform2f(glGetUniformLocation(shaders, "u_scale"), 2.f / peer::kScreenW, -2.f / peer::kScreenH);
    glUniform1i(glGetUniformLocation(shaders, "u_texture"), 0);

    const std::vector<uint8_t> pixels = peer::brushPicture();
    // Dabs fall between pixels, so the brush is filtered linearly; the canvas is shown pixel for
    // pixel and needs no filter.
    const GLuint brush = texture(peer::kPictureSize, peer::kPictureSize, pixels.data(), GL_LINEAR);
    const GLuint canvas = texture(peer::kScreenW, peer::kScreenH, nullptr, GL_NEAREST);
    GLuint canvasTarget = 0;
    glGenFramebuffers(1, &canvasTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasTarget);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvas, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        peer::fail(kProgram, "the canvas framebuffer is incomplete");
    }
    // Canvas and screen have the same size, so one viewport serves both framebuffers. The paper is
    // laid down once, and dabs then build up on it over all frames.
    glViewport(0, 0, peer::kScreenW, peer::kScreenH);
    glClearColor(peer::kPaper[0] / 255.f, peer::kPaper[1] / 255.f, peer::kPaper[2] / 255.f,
                 peer::kPaper[3] / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint a : {kPosition, kTexCoord, kColour}) glEnableVertexAttribArray(a);
    // These pointers remember the buffer bound now, so later uploads need no new set-up. GL_TRUE
    // for the colour maps bytes 0 to 255 to 0 to 1.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    // The blending SDL_Renderer calls BLEND, so both dab peers paint the same pixels.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const uint8_t white[4] = {255, 255, 255, 255};
    // GL's rows run bottom up: the canvas is shown with v flipped.
    const Quad screen = quad(0.f, 0.f, peer::kScreenW, peer::kScreenH, 0.f, 1.f, 1.f, 0.f, white);
    // Batch mode keeps a slot for each dab of a frame; flush mode uses one slot again and again.
    std::vector<Quad> dabs(static_cast<size_t>(batch ? options.count : 1));
    peer::Stroke stroke(options.spacing);
    const float half = peer::kPictureSize * 0.5f;
    bool painted = false;
    double start = peer::now();
    for (int frame = 0; frame < options.warmup + options.frames; ++frame) {
        // The clock starts anew after the warm-up frames, while the stroke and canvas carry on
        // from them.
        if (frame == options.warmup) start = peer::now();
        float x = 0.f, y = 0.f;
        glBindFramebuffer(GL_FRAMEBUFFER, canvasTarget);
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, brush);
        for (int dab = 0; dab < options.count; ++dab) {
            stroke.next(x, y);
            Quad& q = dabs[batch ? static_cast<size_t>(dab) : 0];
            q = quad(x - half, y - half, x + half, y + half, 0.f, 0.f, 1.f, 1.f, peer::kPaint);
            if (!batch) upload(&q, 1);
        }
        if (batch) upload(dabs.data(), dabs.size());

        // The canvas has to stop being the render target before it is sampled, since GL leaves
        // reading a texture while drawing into it undefined. Blending is off so that the copy
        // replaces what is there.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_BLEND);
        glClearColor(peer::kDabScreen[0] / 255.f, peer::kDabScreen[1] / 255.f, peer::kDabScreen[2] / 255.f,
                     1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, canvas);
        upload(&screen, 1);
        // Reading a pixel waits until the frame's draws are done.
        unsigned char rgba[4] = {};
        // x and y still hold the last dab's centre. glReadPixels counts rows from the bottom, so y
        // = 0 is row 1279.
        glReadPixels(static_cast<GLint>(x), peer::kScreenH - 1 - static_cast<GLint>(y), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        // Paper would mean that the dab left no mark, and the screen colour that the canvas never
        // arrived. One good frame is enough for the whole run.
        painted = painted ||
                  (std::memcmp(rgba, peer::kPaper, 3) != 0 && std::memcmp(rgba, peer::kDabScreen, 3) != 0);
        SDL_GL_SwapWindow(window);
    }
    const double seconds = peer::now() - start;
    // Read while the context still exists; the message waits until SDL is shut down.
    const GLenum error = glGetError();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (error != GL_NO_ERROR) peer::fail(kProgram, "GL error " + std::to_string(error));
    if (!painted) peer::fail(kProgram, "the pixel under the last dab was never painted");
    peer::printResult(std::string(kProgram) + "_" + options.mode, options, "dab", seconds);
    return 0;
}
