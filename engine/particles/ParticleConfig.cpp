/*
 * Turns the text of a particle description into a ParticleConfig. PlistReader first yields a map
 * of keys to values; a small reader class then copies numbers and colours into the config, keeping
 * the defaults for absent keys and remembering the first error. After all reads the error is
 * checked once, and only then are limits, fallbacks and the derived emission rate applied. The
 * caller's config is written as the last step.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <map>

#include "engine/particles/PlistReader.h"

namespace engine {

namespace {

// Far beyond any sensible particle value, small enough to keep the simulation finite.
constexpr double kMaxMagnitude = 1e7;

// Typed access to the parsed dictionary. It refers to the map without copying it, so the map must
// outlive it.
class Keys {
public:
    explicit Keys(const std::map<std::string, PlistValue>& values) : _values(values) {}
    std::string error;

    // Leaves `out` as it is when the key is absent.
    void number(const char* key, float& out) {
        auto it = _values.find(key);
        // After a first error further reads do nothing, so the message names the first bad key and
        // parse can check once at the end.
        if (it == _values.end() || !error.empty()) return;
        const PlistValue& value = it->second;
        if (value.kind == PlistValue::Kind::String) {
            // Some tools write numbers as <string>.
            double number = 0.0;
            if (!PlistReader::parseNumber(value.text, number)) {
                error = std::string("key \"") + key + "\" does not hold a number";
                return;
            }
            store(key, number, out);
            return;
        }
        // A boolean is accepted as a number too, through the same `number` field.
        if (value.kind != PlistValue::Kind::Number && value.kind != PlistValue::Kind::Boolean) {
            error = std::string("key \"") + key + "\" does not hold a number";
            return;
        }
        store(key, value.number, out);
    }

    // Reads four keys made from the prefix, such as startColorRed to startColorAlpha. Each is
    // optional on its own, so a missing channel keeps its default.
    void color(const char* prefix, Color4F& out) {
        std::string base(prefix);
        number((base + "Red").c_str(), out.r);
        number((base + "Green").c_str(), out.g);
        number((base + "Blue").c_str(), out.b);
        number((base + "Alpha").c_str(), out.a);
    }

    bool has(const char* key) const { return _values.count(key) != 0; }

    const PlistValue* find(const char* key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }

private:
    void store(const char* key, double value, float& out) {
        // Tested as a double, before the narrowing to float; on failure `out` keeps its old value.
        if (std::fabs(value) > kMaxMagnitude) {
            error = std::string("key \"") + key + "\" is out of range";
            return;
        }
        out = static_cast<float>(value);
    }

    const std::map<std::string, PlistValue>& _values;
};

// Exact comparison turns away fractions such as 770.5, so the later cast to unsigned loses
// nothing.
bool isBlendFactor(float value) {
    static const int kFactors[] = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775};
    for (int f : kFactors) {
        if (value == static_cast<float>(f)) return true;
    }
    return false;
}

}  // namespace

bool ParticleConfig::parse(const std::string& xml, ParticleConfig& out, std::string& error) {
    std::map<std::string, PlistValue> values;
    if (!PlistReader::parseDictionary(xml, values, error)) return false;
    Keys keys(values);
    // Filled in place of `out`, so that a failure at any point below leaves the caller's config
    // untouched.
    ParticleConfig c;

    // Needs its own test, because number() passes over an absent key without an error.
    if (!keys.has("maxParticles")) {
        error = "missing \"maxParticles\"";
        return false;
    }
    float maxParticles = 0.f;
    keys.number("maxParticles", maxParticles);
    keys.number("duration", c.duration);
    keys.number("particleLifespan", c.life);
    keys.number("particleLifespanVariance", c.lifeVar);
    keys.number("angle", c.angle);
    keys.number("angleVariance", c.angleVar);
    keys.number("sourcePositionVariancex", c.posVar.x);
    keys.number("sourcePositionVariancey", c.posVar.y);
    keys.number("startParticleSize", c.startSize);
    keys.number("startParticleSizeVariance", c.startSizeVar);
    keys.number("finishParticleSize", c.endSize);
    keys.number("finishParticleSizeVariance", c.endSizeVar);
    keys.color("startColor", c.startColor);
    keys.color("startColorVariance", c.startColorVar);
    keys.color("finishColor", c.endColor);
    keys.color("finishColorVariance", c.endColorVar);
    keys.number("rotationStart", c.startSpin);
    keys.number("rotationStartVariance", c.startSpinVar);
    keys.number("rotationEnd", c.endSpin);
    keys.number("rotationEndVariance", c.endSpinVar);
    float mode = 0.f;
    keys.number("emitterType", mode);
    keys.number("gravityx", c.gravity.x);
    keys.number("gravityy", c.gravity.y);
    keys.number("speed", c.speed);
    keys.number("speedVariance", c.speedVar);
    keys.number("radialAcceleration", c.radialAccel);
    keys.number("radialAccelVariance", c.radialAccelVar);
    keys.number("tangentialAcceleration", c.tangentialAccel);
    keys.number("tangentialAccelVariance", c.tangentialAccelVar);
    keys.number("maxRadius", c.startRadius);
    keys.number("maxRadiusVariance", c.startRadiusVar);
    keys.number("minRadius", c.endRadius);
    keys.number("minRadiusVariance", c.endRadiusVar);
    keys.number("rotatePerSecond", c.rotatePerSecond);
    keys.number("rotatePerSecondVariance", c.rotatePerSecondVar);
    // Start values for absent keys; both are in isBlendFactor's list, so a file that names neither
    // factor still passes the check below.
    float blendSrc = 770.f, blendDst = 771.f;
    keys.number("blendFuncSource", blendSrc);
    keys.number("blendFuncDestination", blendDst);
    float positionType = 0.f;
    keys.number("positionType", positionType);
    // A negative value stands for "not given" and makes the rate be derived below.
    float emissionRate = -1.f;
    keys.number("emissionRate", emissionRate);
    if (!keys.error.empty()) {
        error = keys.error;
        return false;
    }

    // Checked while still a float, before the cast. The cast drops fractions: 10.7 becomes 10,
    // while 0.5 is refused here rather than becoming 0.
    if (maxParticles < 1.f || maxParticles > kMaxParticles) {
        error = "\"maxParticles\" outside 1 to " + std::to_string(kMaxParticles);
        return false;
    }
    c.maxParticles = static_cast<int>(maxParticles);
    const PlistValue* texture = keys.find("textureFileName");
    if (!texture || texture->kind != PlistValue::Kind::String || texture->text.empty()) {
        error = "missing \"textureFileName\"";
        return false;
    }
    c.textureFileName = texture->text;

    c.mode = mode == 1.f ? Mode::Radius : Mode::Gravity;
    // The factors are taken as a pair: if either is unknown, both are ignored and the config's
    // default blend stays.
    if (isBlendFactor(blendSrc) && isBlendFactor(blendDst)) {
        c.blendFunc = {static_cast<unsigned>(blendSrc), static_cast<unsigned>(blendDst)};
    }
    // Anything other than exactly 1 or 2 falls back to 0.
    c.positionType = (positionType == 1.f || positionType == 2.f) ? static_cast<int>(positionType) : 0;
    // Must come before the rate is derived, which divides by the life.
    if (c.life <= 0.f) c.life = 0.001f;
    // The derived rate emits maxParticles over one lifespan: 100 particles living 2 seconds give
    // 50 per second. An explicit rate of 0 is kept as it is.
    c.emissionRate = emissionRate >= 0.f ? emissionRate : static_cast<float>(c.maxParticles) / c.life;
    out = c;
    return true;
}

}  // namespace engine
