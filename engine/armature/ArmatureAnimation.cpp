/*
 * Turns elapsed seconds into movement frames and writes the resulting tween offsets and display
 * switches into the armature's bones. play and playWithIndex look a movement up and hand it to
 * start, which resets the state and lines up tracks, last keys and blend poses with the bone
 * indexes. update first runs the blend, if there is one, then advances the frame, poses the bones
 * and refreshes their transforms. Events are gathered on the way and reported last, so a callback
 * sees the finished state and may start another movement.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/MovementTween.h"
#include "engine/base/Log.h"

namespace engine {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return finishCreate(new ArmatureAnimation(armature));
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const MovementData* movement = _armature->getArmatureData()->getMovementData(movementName);
    if (!movement) {
        logWarning("ARMATURE: %s has no movement \"%s\"", _armature->getName().c_str(), movementName.c_str());
        return;
    }
    start(movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const std::vector<MovementData>& movements = _armature->getArmatureData()->movements;
    if (index < 0 || index >= static_cast<int>(movements.size())) {
        logWarning("ARMATURE: %s has no movement %d", _armature->getName().c_str(), index);
        return;
    }
    start(&movements[static_cast<size_t>(index)], durationTo, loop);
}

// Restarts from frame 0 even if the same movement is already running, and also lifts a pause. The
// movement pointer refers to the armature's data, which outlives this use.
void ArmatureAnimation::start(const MovementData* movement, int durationTo, int loop) {
    _movement = movement;
    _loop = loop < 0 ? movement->loop : loop > 0;
    _blendFrames = static_cast<float>(durationTo < 0 ? movement->durationTo : durationTo);
    _blendElapsed = 0.f;
    _frame = 0.f;
    _playing = true;
    _paused = false;
    _complete = false;
    const Vector<Bone*>& bones = _armature->getBones();
    _tracks.assign(bones.size(), nullptr);
    // With -1 as the last key, key 0 counts as not yet reached, so its display switch is applied
    // too.
    _lastKeys.assign(bones.size(), -1);
    _blendFrom.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        _tracks[i] = movement->getMovementBoneData(bones.at(i)->getName());
        // Captures the pose as it stands, even halfway through another blend, so the new blend
        // begins without a jump.
        _blendFrom[i] = bones.at(i)->getTweenOffset();
    }
    _blending = _blendFrames > 0.f;
    _startPending = true;
    // Without a blend the bones take frame 0 at once instead of waiting for the next update. START
    // is still held back until that update.
    if (!_blending) {
        applyFrame(false);
        _armature->updateBoneTransforms();
    }
}

void ArmatureAnimation::pause() {
    _paused = true;
}

void ArmatureAnimation::resume() {
    _paused = false;
}

// Leaves _frame and _complete alone. A START not yet reported is dropped.
void ArmatureAnimation::stop() {
    _playing = false;
    _blending = false;
    _startPending = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // NaN and infinities become 0 as well, which keeps them out of the frame arithmetic.
    _speedScale = std::isfinite(scale) && scale > 0.f ? scale : 0.f;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string kNone;
    return _movement ? _movement->name : kNone;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(_armature->getArmatureData()->movements.size());
}

void ArmatureAnimation::update(float dt) {
    // Written as a negated comparison so that a NaN dt is rejected along with zero and negative
    // ones.
    if (!isPlaying() || !(dt > 0.f)) return;
    // At a frame rate of 24 and speed 1, a step of 1/60 s is 0.4 frames.
    float frames = dt * _armature->getArmatureData()->frameRate * _speedScale;
    std::vector<Event> events;
    if (_blending) {
        _blendElapsed += frames;
        // No display switches or events happen during the blend; the START event waits for its
        // end.
        if (_blendElapsed < _blendFrames) {
            applyBlend(_blendElapsed / _blendFrames);
            _armature->updateBoneTransforms();
            return;
        }
        // The blend is over: frame 0 begins, and what is left of this step plays on.
        frames = _blendElapsed - _blendFrames;
        _blending = false;
        _frame = 0.f;
        applyFrame(false);
    }
    if (_startPending) {
        _startPending = false;
        events.push_back({MovementEventType::START, _movement->name});
    }
    const float duration = static_cast<float>(_movement->duration);
    _frame += frames;
    bool wrapped = false;
    if (_frame >= duration) {
        if (_loop && duration > 0.f) {
            // Keeps the overshoot: with duration 30, frame 29.5 plus 1 becomes 0.5. A step
            // spanning several loops still reports a single LOOP_COMPLETE.
            _frame = std::fmod(_frame, duration);
            wrapped = true;
            events.push_back({MovementEventType::LOOP_COMPLETE, _movement->name});
        } else if (!_loop) {
            // Holds the last frame, so the final pose is applied below although playback has
            // ended.
            _frame = duration;
            _playing = false;
            _complete = true;
            events.push_back({MovementEventType::COMPLETE, _movement->name});
        } else {
            _frame = 0.f;  // a looping still pose stands still
        }
    }
    applyFrame(wrapped);
    _armature->updateBoneTransforms();
    fire(events);
}

void ArmatureAnimation::applyFrame(bool wrapped) {
    const Vector<Bone*>& bones = _armature->getBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones.at(i);
        // A skipped bone keeps both its offset and its last reached key.
        if (bone->getIgnoreMovementBoneData()) continue;
        const MovementBoneData* track = _tracks[i];
        if (!track) {
            // A bone without a track returns to its rest pose; its display stays as it is.
            bone->setTweenOffset(MovementTween::identityOffset());
            continue;
        }
        bone->setTweenOffset(MovementTween::offsetAt(*track, _frame));
        int key = MovementTween::keyIndexAt(*track, _frame);
        if (wrapped) {
            // After a wrap the rest of the old pass comes first, then the new pass from its start.
            // With four keys, last key 2 and current key 0, keys 3 and 0 are applied in that
            // order.
            reachKeys(i, _lastKeys[i], static_cast<int>(track->frames.size()) - 1);
            reachKeys(i, -1, key);
        } else {
            reachKeys(i, _lastKeys[i], key);
        }
        _lastKeys[i] = key;
    }
}

void ArmatureAnimation::applyBlend(float t) {
    const Vector<Bone*>& bones = _armature->getBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones.at(i);
        if (bone->getIgnoreMovementBoneData()) continue;
        // The blend aims at frame 0 of the movement, the pose that playback continues from.
        BaseData target =
            _tracks[i] ? MovementTween::offsetAt(*_tracks[i], 0.f) : MovementTween::identityOffset();
        bone->setTweenOffset(MovementTween::lerp(_blendFrom[i], target, t));
    }
}

// Applies the display switches of the key frames after `from` up to `to`, in order, so a
// long step that passes several of them ends on the last one.
void ArmatureAnimation::reachKeys(size_t boneIndex, int from, int to) {
    const MovementBoneData* track = _tracks[boneIndex];
    Bone* bone = _armature->getBones().at(boneIndex);
    for (int k = from + 1; k <= to; ++k) {
        int display = track->frames[static_cast<size_t>(k)].displayIndex;
        // An index beyond the bone's display list is ignored, leaving the current display in
        // place.
        if (display != FrameData::kNoDisplayChange && display < bone->getDisplayCount()) {
            bone->changeDisplayWithIndex(display, false);
        }
    }
}

void ArmatureAnimation::fire(std::vector<Event>& events) {
    if (!_callback || events.empty()) return;
    // A callback may remove the armature from the scene or start another movement.
    _armature->retain();
    // A callback may install another one while it runs; the copy keeps the running function alive.
    MovementEventCallback callback = _callback;
    for (const Event& event : events) callback(_armature, event.type, event.movementID);
    // This may destroy the armature and this animation with it, so no member may be used
    // afterwards, and update must keep fire as its last step.
    _armature->release();
}

}  // namespace engine
