/*
 * Keeps the set of tools that have done their work and starts the spa's celebration once enough
 * different ones have. A tool released after being moved reaches noteToolUsed; when the set is as
 * large as the tool count, celebrate scatters particles, plays a cheer and sets the next button
 * beating. A flag raised there keeps later releases from starting it again.
 */
#include <string>

#include "Scene/Spa.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystemQuad.h"

namespace {
constexpr int kCelebrationZ = 60;
constexpr float kBurstSeconds = 1.4f;
constexpr float kBurstRate = 80.f;
constexpr float kPulseScale = 1.15f;
constexpr float kPulseSeconds = 0.45f;
constexpr int kPulseTag = 31;
constexpr const char* kCheer = "female2_dara_1.mp3";
}  // namespace

void Spa::noteToolUsed(int toolId) {
    // The first time a tool has done its work she is happy with it.
    if (_usedTools.insert(toolId).second) _face.play("happy");
    // With a count of 3, releases of tools 4, 4, 7 and 9 celebrate at 9, since the repeat adds
    // nothing to the set. Without the test above 0, a count of 0 would be met by the first tool.
    if (!_celebrated && _toolCount > 0 && static_cast<int>(_usedTools.size()) >= _toolCount) celebrate();
}

void Spa::celebrate() {
    _celebrated = true;
    const struct {
        const char* file;
        engine::Vec2 at;
        ScreenEdge edges;
    } bursts[] = {{"stars_spinning.plist", engine::Vec2(320.f, 560.f), ScreenEdge::None},
                  {"show_confetti.plist", engine::Vec2(320.f, 990.f), ScreenEdge::Top}};
    for (const auto& burst : bursts) {
        engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create(burst.file);
        if (!sparks) continue;
        ZRVisibleRect::setPosition(sparks, burst.at, burst.edges);
        sparks->setEmissionRate(kBurstRate);
        sparks->setDuration(kBurstSeconds);
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks, kCelebrationZ, kTagCelebration);
    }
    engine::AudioEngine::getInstance()->playEffect(kCheer);
    // The next button beats until she is taken on to make-up.
    if (engine::Node* next = getChildByTag(kTagNext)) {
        // One beat lasts 0.9 s; shrinking to an absolute 1 keeps the growth from adding up.
        auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineInOut::create(engine::ScaleTo::create(kPulseSeconds, kPulseScale)),
            engine::EaseSineInOut::create(engine::ScaleTo::create(kPulseSeconds, 1.f))));
        pulse->setTag(kPulseTag);
        next->runAction(pulse);
    }
}
