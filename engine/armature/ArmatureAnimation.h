#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"

namespace engine {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays the movements of one armature: blends into a movement, advances it by the
// armature's update on the scheduler's clock, tweens every bone's key frames, applies
// display switches of key frames, and reports the movement events.
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    // Made by the armature, which owns it; `armature` is not retained. Auto-released.
    static ArmatureAnimation* create(Armature* armature);

    // Starts the movement `movementName` from frame 0. `durationTo` >= 0 replaces the
    // file's blend frames; `loop` > 0 loops, 0 plays once, -1 keeps the file's choice.
    // An unknown name is logged and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // As play, by the movement's position in the file. Out of range: logged, no change.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void pause();
    void resume();
    // Ends the movement where it stands; the bones keep their pose. No event is reported.
    void stop();

    // True while a movement runs: started, not paused, not stopped and not complete.
    bool isPlaying() const { return _movement && _playing && !_paused; }
    bool isPaused() const { return _paused; }
    // True once a movement that plays once has reached its last frame.
    bool isComplete() const { return _complete; }

    // Multiplies the playback speed; 1 is the file's frame rate, 0 freezes. Negative: 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return _speedScale; }

    // Name of the movement last started; empty before any.
    const std::string& getCurrentMovementID() const;
    // The frame the movement stands at (fractional); 0 while blending in.
    float getCurrentFrame() const { return _frame; }
    int getMovementCount() const;

    // Called after the state of the animation has changed, so it may start another movement.
    void setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

    // Advances by `dt` seconds. The armature calls it from its update.
    void update(float dt);

private:
    struct Event {
        MovementEventType type;
        std::string movementID;
    };

    explicit ArmatureAnimation(Armature* armature) : _armature(armature) {}
    void start(const MovementData* movement, int durationTo, int loop);
    void applyFrame(bool wrapped);
    void applyBlend(float t);
    void reachKeys(size_t boneIndex, int from, int to);
    void fire(std::vector<Event>& events);

    Armature* _armature;
    const MovementData* _movement = nullptr;
    std::vector<const MovementBoneData*> _tracks;  // by bone index; null: no key frames
    std::vector<int> _lastKeys;                    // by bone index: last key frame reached
    std::vector<BaseData> _blendFrom;              // by bone index: pose when the blend began
    float _frame = 0.f;
    float _blendFrames = 0.f;
    float _blendElapsed = 0.f;
    float _speedScale = 1.f;
    bool _loop = false;
    bool _blending = false;
    bool _startPending = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    MovementEventCallback _callback;
};

}  // namespace engine
