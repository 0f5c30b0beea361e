#pragma once

#include <string>

namespace engine {
class Armature;
}

// Her face in a close-up armature: the movements after the idle loop ("happy", "wince")
// each play once and end on the neutral face, then the idle loop (movement 0) goes on.
// While the player paints she is held: neutral and still, so nothing changes under the
// brush, and no expression starts until she is let go.
class FaceExpression {
public:
    FaceExpression() = default;
    ~FaceExpression();
    FaceExpression(const FaceExpression&) = delete;
    FaceExpression& operator=(const FaceExpression&) = delete;

    // The armature whose movements play; null plays nothing. It must outlive this object
    // or be detached (attach(nullptr)) first.
    void attach(engine::Armature* armature);
    // Plays movement `name` once; false (nothing changes) while she is held or when the
    // armature has no such movement.
    bool play(const std::string& name);
    // Neutral and still: the idle loop at its first frame, paused.
    void hold();
    // The idle loop moves on again (an expression cut short by hold() is not resumed).
    void release();

    bool isHeld() const { return _held; }
    // The expression playing, or "" when her face is neutral.
    const std::string& playing() const { return _playing; }

private:
    void backToIdle();

    engine::Armature* _armature = nullptr;  // not owned
    std::string _playing;
    bool _held = false;
};
