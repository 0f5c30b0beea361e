#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {
class GLProgram;
class GLProgramState;
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

// Cache name of the brush painter's program ("kScribbleShaderName"); its variants and the
// shape painter's program are cached under this name and "/solid", "/copy", "/shape".
extern const char* const kScribbleShaderName;

// Gives `node` and, recursively, each of its children the program `program`.
void setShaderPrograms(engine::Node* node, engine::GLProgram* program);

// The brush painter. It stamps its brush sprite, dab after dab, into a canvas (an engine
// RenderTexture), through a fragment program that takes the colour of each dab from a
// second picture, the target, sampled under the dab: the brush only decides where paint
// goes. Not a node: a canvas node owns it and supplies the canvas and the points.
//
// Painters share one program for each fragment shader, built by the first and kept in the
// engine's program cache while any painter uses it (the software rasterizer holds about a
// megabyte for each program it has linked); the uniform values stay each painter's own, in its program
// states, which set every value the shaders read before a dab is drawn. Painting needs a target; without one
// a paint call draws nothing and says so in the assertion log.
//
// A Scribble also builds ScribbleSolidShader_frag and ScribbleCopyShader_frag, fed the
// same uniform values, and draws its dabs with the cheapest of them that gives the same
// pixels: the solid one while the output is solid, the copy while the target's threshold
// is 0 and the brush is opaque white as well.
class Scribble {
public:
    // How a dab meets the canvas. Other values can be stored; they leave the blending as it was.
    enum BrushType : int {
        Paint = 0,  // the dab's colour replaces the canvas pixel, alpha included
        Erase = 1,  // the canvas pixel becomes transparent black
    };

    // Retains `brush` (an empty brush is logged and replaced by an empty sprite). Brush
    // type Paint, no target. The owner calls setBrushShader() next.
    explicit Scribble(engine::Sprite* brush);
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;
    // Releases the brush and the target.
    virtual ~Scribble();

    // Builds this painter's program from ScribbleShader_frag and installs it on the brush
    // with the default uniform values: alpha thresholds 0.0, solid output, the brush
    // texture. Also builds the solid variant that solid dabs are drawn with.
    virtual void setBrushShader();
    // Stores `type`; Paint and Erase also set the brush's blending.
    virtual void setBrushType(BrushType type);
    // Makes `target` the picture the dabs copy from (retained). A target showing the same
    // texture as the current one changes nothing, so the current sprite's position stays.
    // Null is logged and ignored.
    virtual void setTarget(engine::Sprite* target);
    // The sprite whose position places the brush on the target pictures (the target here;
    // the shape for ScribbleShape). Null before the first target. Not retained for the caller.
    virtual engine::Sprite* getTarget() const;

    // A program of the painters' vertex stage (ScribbleShader_vert, the standard one plus
    // the target and shape coordinates) and `fragmentSource`, registered in the engine's
    // program cache under `name`; the program already cached under `name` when there is
    // one. Null (logged) when it does not build. Owned by the cache.
    engine::GLProgram* loadShader(const std::string& fragmentSource, const std::string& name);

    engine::Sprite* getBrush() const { return _brush; }
    BrushType getBrushType() const { return _brushType; }
    // The brush shows all of `texture`; null is logged and ignored.
    void setBrush(engine::Texture2D* texture);
    // Sends the brush's size and texture to the program.
    void setBrushTexture();
    // Sends the sprite's size and texture as the target picture; null is ignored.
    void setTargetTexture(engine::Sprite* target);
    // Solid output (true) keeps the target's alpha; graded output fades it across the brush.
    void setTargetSolid(bool solid);
    // Thresholds in [0, 1]; a value outside is reported and still sent.
    void setBrushAlphaTestValue(float value);
    void setTargetAlphaTestValue(float value);
    // Tells the program where the brush, centred on `point` (canvas picture space, origin
    // bottom-left), falls in the target picture: the renderer's quad data for the dabs
    // queued next.
    void setPaintPosition(const engine::Vec2& point);

    // Points from `from` towards `to`, `step` apart (at least 1), `to` excluded; empty for a
    // distance below 1.
    std::vector<engine::Vec2> interpolate(const engine::Vec2& from, const engine::Vec2& to, float step) const;
    // Dabs in world points: one at `point`; along a segment every quarter brush width from
    // `from`; or one at each point. Points outside the canvas are skipped. The dabs of
    // one call go into the canvas in order, in one draw: each lies over those before it.
    void paint(engine::RenderTexture* canvas, const engine::Vec2& point);
    void paint(engine::RenderTexture* canvas, const engine::Vec2& from, const engine::Vec2& to);
    void paint(engine::RenderTexture* canvas, const std::vector<engine::Vec2>& points);

    // Linear filtering of the canvas texture (it starts nearest).
    void antiAliasing(engine::RenderTexture* canvas);

protected:
    // Step A of both painters: the program of `fragmentSource` (loadShader, cached under
    // `name`) installed on the brush. False when nothing was installed (no program, or the
    // brush had it already).
    bool installProgram(const char* fragmentSource, const std::string& name);
    // The brush's uniform state; null before a program is installed.
    engine::GLProgramState* programState() const;
    // True when a dab would have a colour to copy. ScribbleShape also needs its shape.
    virtual bool hasPaintSource() const;

    engine::Sprite* _brush = nullptr;
    BrushType _brushType = Paint;
    engine::Sprite* _target = nullptr;

private:
    // Builds the solid and copy variants' states for the brush's installed program state.
    void installSolidVariant();
    // The state a dab is drawn with now: the copy's or the solid variant's for solid
    // output, else null (the brush's own).
    engine::GLProgramState* dabState() const;
    // The brush's own state and both variants' (null where there is none).
    std::array<engine::GLProgramState*, 3> allStates() const;
    // True when every dab fragment samples the target at a texel's centre (the target's
    // texels lie on the canvas's pixels), where nearest filtering gives linear's colour.
    bool targetOnCanvasGrid(engine::RenderTexture* canvas) const;

    engine::GLProgramState* _solidState = nullptr;  // retained; gets every value _fullState gets
    engine::GLProgramState* _copyState = nullptr;   // retained; likewise
    engine::GLProgramState* _fullState = nullptr;   // retained: the brush's state they go with
    bool _solid = true;
    float _targetAlphaTest = 0.f;
};
