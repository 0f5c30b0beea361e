#include "Scribble/Scribble.h"

#include <cmath>

#include "Scribble/ScribbleAssert.h"
#include "Scribble/ScribbleShaders.h"
#include "engine/base/Log.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

const char* const kScribbleShaderName = "kScribbleShaderName";

namespace {
const char* const kFile = "Classes/Scribble/Scribble";

// Where world points land in the canvas picture (origin at its bottom-left corner). The
// render texture draws its picture under its own transform, not as a child.
engine::AffineTransform worldToPicture(RenderTexture* canvas) {
    const engine::AffineTransform pictureToWorld =
        canvas->getNodeToWorldTransform().concat(canvas->getSprite()->getNodeToParentTransform());
    return pictureToWorld.inverse();
}
}  // namespace

void setShaderPrograms(engine::Node* node, engine::GLProgram* program) {
    if (!node) return;
    node->setGLProgram(program);
    // Walked over a copy of the list, which stays valid whatever the calls do to the node.
    const engine::Vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) setShaderPrograms(child, program);
}

Scribble::Scribble(Sprite* brush) {
    SCRIBBLE_ASSERT(brush, "brush can not be null", kFile);
    if (!brush) brush = Sprite::create();
    engine::assignRetained(_brush, brush);
}

Scribble::~Scribble() {
    engine::releaseAndNull(_copyState);
    engine::releaseAndNull(_solidState);
    engine::releaseAndNull(_fullState);
    engine::releaseAndNull(_target);
    engine::releaseAndNull(_brush);
    // The last painter of a scene takes the programs with it.
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    for (const char* variant : {"", "/solid", "/copy", "/shape"})
        cache->removeGLProgramIfUnused(std::string(kScribbleShaderName) + variant);
}

engine::GLProgram* Scribble::loadShader(const std::string& fragmentSource, const std::string& name) {
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    if (engine::GLProgram* built = cache->getGLProgram(name)) return built;
    engine::GLProgram* program = engine::GLProgram::createWithSources(ScribbleShader_vert, fragmentSource);
    // Reported in the painting module's own words; the program is kept when it exists.
    unsigned error = engine::takeGLError();
    if (error != 0) {
        engine::logError("OpenGL error 0x%04X in %s %s %d\n", error, kFile, "loadShader", __LINE__);
    }
    if (program) cache->addGLProgram(program, name);
    return program;
}

bool Scribble::installProgram(const char* fragmentSource, const std::string& name) {
    engine::GLProgram* program = loadShader(fragmentSource, name);
    if (!program) return false;
    engine::GLProgramState* current = _brush->getGLProgramState();
    if (current && current->getGLProgram() == program) return false;
    setShaderPrograms(_brush, program);
    setBrushAlphaTestValue(0.f);
    setTargetAlphaTestValue(0.f);
    setTargetSolid(true);
    setBrushTexture();
    return true;
}

void Scribble::setBrushShader() {
    if (installProgram(ScribbleShader_frag, kScribbleShaderName)) installSolidVariant();
}

void Scribble::installSolidVariant() {
    engine::releaseAndNull(_copyState);
    engine::releaseAndNull(_solidState);
    engine::releaseAndNull(_fullState);
    engine::GLProgramState* full = programState();
    if (!full) return;
    const std::string name = kScribbleShaderName;
    engine::GLProgram* solid = loadShader(ScribbleSolidShader_frag, name + "/solid");
    engine::GLProgram* copy = loadShader(ScribbleCopyShader_frag, name + "/copy");
    if (!solid || !copy) return;
    engine::assignRetained(_solidState, engine::GLProgramState::create(solid));
    engine::assignRetained(_copyState, engine::GLProgramState::create(copy));
    engine::assignRetained(_fullState, full);
    // What the brush's state holds now, the target included, goes to the variant too.
    setBrushAlphaTestValue(0.f);
    setTargetAlphaTestValue(0.f);
    setBrushTexture();
    setTargetTexture(_target);
}

engine::GLProgramState* Scribble::dabState() const {
    if (!_solidState || !_solid || _brush->getGLProgramState() != _fullState) return nullptr;
    const bool opaqueWhite =
        _brush->getDisplayedOpacity() == 255 && _brush->getDisplayedColor() == engine::Color3B::white();
    return opaqueWhite && _targetAlphaTest <= 0.f ? _copyState : _solidState;
}

std::array<engine::GLProgramState*, 3> Scribble::allStates() const {
    return {programState(), _solidState, _copyState};
}

engine::GLProgramState* Scribble::programState() const {
    return _brush->getGLProgramState();
}

void Scribble::setBrush(engine::Texture2D* texture) {
    SCRIBBLE_ASSERT(texture, "brush texture can not be null", kFile);
    if (!texture) return;
    const engine::Size size = texture->getContentSize();
    _brush->setTexture(texture);
    _brush->setTextureRect(engine::Rect(0.f, 0.f, size.width, size.height));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    engine::GLProgramState* state = programState();
    if (!state) return;
    const engine::Size& size = _brush->getContentSize();
    for (engine::GLProgramState* s : allStates()) {
        if (!s) continue;
        s->setUniformVec2("v_texSize_brush", Vec2(size.width, size.height));
        s->setUniformTexture("s_texture_brush", _brush->getTexture());
    }
}

void Scribble::setBrushType(BrushType type) {
    _brushType = type;
    switch (type) {
        case Paint:
            _brush->setBlendFunc(engine::BlendFunc::DISABLE);
            break;
        case Erase:
            _brush->setBlendFunc(engine::BlendFunc::ERASE);
            break;
        default:
            break;
    }
}

void Scribble::setTarget(Sprite* target) {
    SCRIBBLE_ASSERT(target, "target can not be null", kFile);
    if (!target) return;
    if (_target && target->getTexture() == _target->getTexture()) return;
    engine::assignRetained(_target, target);
    setTargetTexture(target);
}

Sprite* Scribble::getTarget() const {
    return _target;
}

bool Scribble::hasPaintSource() const {
    return _target != nullptr;
}

void Scribble::setTargetTexture(Sprite* target) {
    engine::GLProgramState* state = programState();
    if (!target || !state) return;
    const engine::Size& size = target->getContentSize();
    for (engine::GLProgramState* s : allStates()) {
        if (!s) continue;
        s->setUniformVec2("v_texSize_target", Vec2(size.width, size.height));
        s->setUniformTexture("s_texture_target", target->getTexture());
    }
}

void Scribble::setTargetSolid(bool solid) {
    _solid = solid;
    if (engine::GLProgramState* state = programState()) state->setUniformInt("v_solid_brush", solid ? 1 : 0);
}

void Scribble::setBrushAlphaTestValue(float value) {
    SCRIBBLE_ASSERT(value >= 0.f && value <= 1.f, "Apha value must in [0.0,1.0]", kFile);
    for (engine::GLProgramState* s : allStates()) {
        if (s) s->setUniformFloat("f_alpha_value_brush", value);
    }
}

void Scribble::setTargetAlphaTestValue(float value) {
    SCRIBBLE_ASSERT(value >= 0.f && value <= 1.f, "Apha value must in [0.0,1.0]", kFile);
    _targetAlphaTest = value;
    // The copy variant has no threshold: it is drawn only while the threshold is 0.
    for (engine::GLProgramState* s : {programState(), _solidState}) {
        if (s) s->setUniformFloat("f_alpha_value_target", value);
    }
}

void Scribble::setPaintPosition(const Vec2& point) {
    Sprite* target = getTarget();
    engine::GLProgramState* state = programState();
    if (!target || !state) return;
    // The target's position is its centre and the brush is centred on the point; scales
    // and anchors are not consulted. Texture space runs y downwards.
    const Vec2& at = target->getPosition();
    const engine::Size& targetSize = target->getContentSize();
    const engine::Size& brushSize = _brush->getContentSize();
    const double x = (double(point.x) - at.x) + targetSize.width / 2.0 - brushSize.width / 2.0;
    const double y =
        targetSize.height - ((double(point.y) - at.y) + targetSize.height / 2.0 + brushSize.height / 2.0);
    engine::Renderer::getInstance()->setQuadData(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

std::vector<Vec2> Scribble::interpolate(const Vec2& from, const Vec2& to, float step) const {
    std::vector<Vec2> points;
    const float distance = from.distance(to);
    if (!std::isfinite(distance) || distance < 1.f) return points;
    // A step below 1 (a brush under 4 points) would never advance.
    if (!(step >= 1.f)) step = 1.f;
    const int count = static_cast<int>(distance);
    points.reserve(static_cast<size_t>(count / step) + 1);
    const Vec2 delta = to - from;
    for (int i = 0; i < count; i = static_cast<int>(static_cast<float>(i) + step)) {
        points.push_back(from + delta * (static_cast<float>(i) / distance));
    }
    return points;
}

void Scribble::paint(RenderTexture* canvas, const Vec2& point) {
    paint(canvas, std::vector<Vec2>{point});
}

void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    const double step = static_cast<int>(_brush->getContentSize().width / 4.0 * _brush->getScaleX());
    paint(canvas, interpolate(from, to, static_cast<float>(step)));
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& points) {
    SCRIBBLE_ASSERT(canvas, "canvas can not be null", kFile);
    if (!canvas || points.empty()) return;
    SCRIBBLE_ASSERT(hasPaintSource(), "target can not be null: nothing painted", kFile);
    if (!hasPaintSource()) return;
    const engine::AffineTransform toPicture = worldToPicture(canvas);
    const engine::Size& pictureSize = canvas->getSprite()->getContentSize();
    const engine::Rect bounds(0.f, 0.f, pictureSize.width, pictureSize.height);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    engine::GLProgramState* state = dabState();
    engine::Texture2D* exact = targetOnCanvasGrid(canvas) ? _target->getTexture() : nullptr;
    if (exact) {
        renderer->flush();
        exact->useNearestForExactDraws();
    }
    const Vec2 quadData = renderer->getQuadData();
    canvas->begin();
    // On the canvas grid with solid output, every dab that reaches a pixel writes the same
    // there (the target's texel under it times the brush colour, or transparent black when
    // erasing), so the first dab there is enough: at a quarter-width step each pixel of a
    // stroke lies under about 16.
    engine::RenderTarget* pixels = canvas->getRenderTarget();
    const engine::BlendFunc& blend = _brush->getBlendFunc();
    const bool singleWrites = exact && state &&
                              (blend == engine::BlendFunc::DISABLE || blend == engine::BlendFunc::ERASE) &&
                              pixels->beginSingleWrites();
    for (const Vec2& world : points) {
        const Vec2 p = toPicture.apply(world);
        if (!bounds.containsPoint(p)) continue;
        setPaintPosition(p);
        _brush->setPosition(p);
        if (state) {
            // The brush keeps its own state between dabs; it lends the sprite the variant
            // only while the dab is queued.
            _brush->setGLProgramState(state);
            _brush->visit();
            _brush->setGLProgramState(_fullState);
        } else {
            _brush->visit();
        }
    }
    if (singleWrites) pixels->endSingleWrites();
    canvas->end();
    renderer->setQuadData(quadData);
    if (exact) exact->restoreFilter();
}

bool Scribble::targetOnCanvasGrid(RenderTexture* canvas) const {
    // A shape places the target in the shape painter; only the plain painter is covered.
    if (!_target || getTarget() != _target) return false;
    // The brush drawn at its own size, upright and alone: a fragment at canvas pixel centre
    // c samples the target at c minus the target's corner.
    if (_brush->getScaleX() != 1.f || _brush->getScaleY() != 1.f || _brush->getRotationSkewX() != 0.f ||
        _brush->getRotationSkewY() != 0.f || _brush->getSkewX() != 0.f || _brush->getSkewY() != 0.f ||
        _brush->isFlippedX() || _brush->isFlippedY() || !_brush->getChildren().empty())
        return false;
    engine::Texture2D* target = _target->getTexture();
    engine::Texture2D* pixels = canvas->getSprite()->getTexture();
    if (!target || !pixels) return false;
    const double scale = pixels->getContentScale();
    if (target->getContentScale() != pixels->getContentScale()) return false;
    const engine::Size& size = _target->getContentSize();
    if (size.width * scale != target->getPixelsWide() || size.height * scale != target->getPixelsHigh())
        return false;
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
    const Vec2& at = _target->getPosition();
    return whole((at.x - size.width / 2.0) * scale) && whole((at.y - size.height / 2.0) * scale);
}

void Scribble::antiAliasing(RenderTexture* canvas) {
    SCRIBBLE_ASSERT(canvas, "canvas can not be null", kFile);
    if (canvas) canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
}
