#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

class Texture2D;

// A particle system on screen, read from a particle description (docs/particle-format.md).
// It simulates on the scheduler (its update runs every frame while it is on screen, visible
// or not) and draws its particles as one batch of textured quads. The node's position is
// the source of the particles.
class ParticleSystemQuad : public Node {
public:
    enum class PositionType {
        FREE,      // living particles stay where they were born in the world
        RELATIVE,  // they follow the system's parent
        GROUPED,   // they follow the system itself
    };
    static constexpr float DURATION_INFINITY = -1.f;

    // The system described by `plistFile` (a relative asset path), emitting at once.
    // Auto-released; null, after one "PARTICLE: ..." log line, when the file is missing or
    // bad. A picture that cannot be loaded is logged; the system then draws nothing.
    static ParticleSystemQuad* create(const std::string& plistFile);
    // A system from a description in memory; `texture` (retained) may be null.
    // Auto-released; null when `config` has no particles.
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    ~ParticleSystemQuad() override;

    // Starts emitting afresh: living particles vanish, the duration counts from now.
    void resetSystem();
    // Stops emitting; the living particles live out their lives.
    void stopSystem();
    // True while emitting.
    bool isActive() const { return _emitter.isActive(); }
    size_t getParticleCount() const { return _emitter.getParticleCount(); }
    // With auto-remove on, the system removes itself from its parent once it has stopped
    // emitting and its last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    // Seconds of emission; DURATION_INFINITY (any negative value) emits until stopped.
    void setDuration(float seconds) { _emitter.setDuration(seconds); }
    float getDuration() const { return _emitter.getConfig().duration; }
    // Clamped to 1 .. ParticleConfig::kMaxParticles.
    void setTotalParticles(int total) { _emitter.setTotalParticles(total); }
    int getTotalParticles() const { return _emitter.getTotalParticles(); }
    void setEmissionRate(float rate) { _emitter.setEmissionRate(rate); }
    float getEmissionRate() const { return _emitter.getConfig().emissionRate; }

    // Everything else the description says (modes, life, speed, angle, sizes, colours and
    // their variances, spins); changes apply to particles born afterwards.
    const ParticleConfig& getConfig() const { return _emitter.getConfig(); }
    void setConfig(const ParticleConfig& config) { _emitter.setConfig(config); }

    // Retained; null draws nothing.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Blend factors as a description writes them (for straight-alpha pictures).
    const BlendFunc& getBlendFunc() const { return _emitter.getConfig().blendFunc; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    explicit ParticleSystemQuad(const ParticleConfig& config);

private:
    Vec2 birthPoint() const;

    ParticleEmitter _emitter;
    Texture2D* _texture = nullptr;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemove = false;
};

}  // namespace engine
