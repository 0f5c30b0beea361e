/*
 * Puts an emitter on screen as a scene node. Creation reads a description, loads its picture and
 * schedules the node; after that, update feeds the emitter a birth point, and draw turns each
 * living particle into a textured quad. The position type links the two: birthPoint picks the
 * space a birth is recorded in, and draw must undo that same choice, so the two have to change
 * together.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr unsigned kGlOne = 1, kGlSrcAlpha = 0x0302;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f));
}

// The picture next to the description first, then through the search paths.
Texture2D* loadTexture(const std::string& plistFile, const std::string& picture) {
    FileUtils* files = FileUtils::getInstance();
    std::string beside = files->fullPathFromRelativeFile(picture, plistFile);
    for (const std::string& path : {beside, picture}) {
        if (files->isFileExist(path)) {
            // A file that exists but does not load falls through to the next candidate.
            if (Texture2D* texture = TextureCache::getInstance()->addImage(path)) return texture;
        }
    }
    logError("PARTICLE: %s: cannot load picture %s", plistFile.c_str(), picture.c_str());
    return nullptr;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    // Tested apart from parsing so that the log tells a missing file from a bad one.
    if (!files->isFileExist(plistFile)) {
        logError("PARTICLE: %s: file not found", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config;
    std::string error;
    if (!ParticleConfig::parse(files->getStringFromFile(plistFile), config, error)) {
        logError("PARTICLE: %s: %s", plistFile.c_str(), error.c_str());
        return nullptr;
    }
    ParticleSystemQuad* system = createWithConfig(config, loadTexture(plistFile, config.textureFileName));
    // The number is cast straight to the enum, so FREE, RELATIVE and GROUPED must keep the values
    // 0, 1 and 2. Systems made by createWithConfig alone start as FREE.
    if (system) system->setPositionType(static_cast<PositionType>(config.positionType));
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    // Has to be refused here, because the emitter would quietly raise the total to 1.
    if (config.maxParticles < 1) {
        logError("PARTICLE: a system needs at least one particle");
        return nullptr;
    }
    auto* system = new ParticleSystemQuad(config);
    if (!system->init()) {
        delete system;
        return nullptr;
    }
    system->setTexture(texture);
    system->scheduleUpdate();
    return finishCreate(system);
}

ParticleSystemQuad::ParticleSystemQuad(const ParticleConfig& config) : _emitter(config) {}

ParticleSystemQuad::~ParticleSystemQuad() {
    releaseAndNull(_texture);
}

void ParticleSystemQuad::resetSystem() {
    _emitter.reset();
}

void ParticleSystemQuad::stopSystem() {
    _emitter.stop();
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    assignRetained(_texture, texture);
}

// Gives the system's origin in the space that matches its position type: the world for FREE, the
// parent for RELATIVE. GROUPED needs none, as draw then ignores the birth point.
Vec2 ParticleSystemQuad::birthPoint() const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2());
        case PositionType::RELATIVE:
            return getPosition();
        case PositionType::GROUPED:
            break;
    }
    return Vec2();
}

void ParticleSystemQuad::update(float dt) {
    _emitter.update(dt, birthPoint());
    // Runs after the emitter's step, so the system leaves in the same update in which its last
    // particle dies. A system without a parent has nothing to leave.
    if (_autoRemove && !_emitter.isActive() && _emitter.getParticleCount() == 0 && getParent()) {
        // The scheduler keeps this node alive through its own update.
        removeFromParent();
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || _emitter.getParticleCount() == 0) return;
    // Pictures hold premultiplied alpha: a straight-alpha source factor becomes ONE and
    // the colours are premultiplied, which gives the look the description asks for.
    BlendFunc blend = _emitter.getConfig().blendFunc;
    if (blend.src == kGlSrcAlpha) blend.src = kGlOne;
    const AffineTransform worldToNode = nodeToWorld.inverse();
    const Vec2 position = getPosition();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : _emitter.getParticles()) {
        const float alpha = p.color.a * opacity;
        if (p.size <= 0.f || alpha <= 0.f) continue;
        Vec2 centre = p.pos;
        if (_positionType == PositionType::FREE) {
            // The quad later goes through nodeToWorld, which cancels this inverse for the birth
            // point. It stays fixed in the world, while the offset still takes on the node's
            // present rotation and scale.
            centre += worldToNode.apply(p.birth);
        } else if (_positionType == PositionType::RELATIVE) {
            // Shifts the particle back by the distance the system has moved since the birth: born
            // at x 100 with the system now at 130, it is moved by -30.
            centre += p.birth - position;
        }
        const float half = p.size * 0.5f;
        const float r = p.rotation * kDegToRad;
        // Spin is clockwise: the corner (h, 0) turns towards -y.
        const Vec2 ax(std::cos(r) * half, -std::sin(r) * half);
        const Vec2 ay(std::sin(r) * half, std::cos(r) * half);
        const Color4B colour(toByte(p.color.r * alpha), toByte(p.color.g * alpha), toByte(p.color.b * alpha),
                             toByte(alpha));
        Quad quad;
        quad.tl = {nodeToWorld.apply(centre - ax + ay), colour, Vec2(0.f, 0.f)};
        quad.bl = {nodeToWorld.apply(centre - ax - ay), colour, Vec2(0.f, 1.f)};
        quad.tr = {nodeToWorld.apply(centre + ax + ay), colour, Vec2(1.f, 0.f)};
        quad.br = {nodeToWorld.apply(centre + ax - ay), colour, Vec2(1.f, 1.f)};
        renderer.addQuad(quad, _texture, nullptr, blend);
    }
}

}  // namespace engine
