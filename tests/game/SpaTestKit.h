#pragma once

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/math/Vec2.h"

class Spa;
class ScribbleArmatureNode;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A canvas's alpha channel read back at one moment, and its target picture's, both
// addressed by world points.
struct CanvasShot {
    bool valid = false;
    int width = 0, height = 0;
    std::vector<unsigned char> canvas, target;  // alpha, top row first
    ScribbleArmatureNode* node = nullptr;       // the canvas, shown by the armature
    engine::Vec2 armature;                      // world position of the armature

    // 0 outside the canvas.
    int alpha(const engine::Vec2& world) const { return at(canvas, world); }
    int targetAlpha(const engine::Vec2& world) const { return at(target, world); }

private:
    int at(const std::vector<unsigned char>& alphas, const engine::Vec2& world) const;
};

// The spa scene running on the generated content: the packaged database copied into the
// test's writable folder (with `extraSql` run on the copy first, so a test can add rows),
// princess 1, no fade. Drags go in as a finger would make them: down on the tool's icon,
// four upward moves to pull it out of its page, then one move per frame.
class SpaTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the scene; false when the database or the scene cannot be made.
    bool openSpa(const std::string& extraSql = "");

    // The icon of `toolId` on the page in view, or null.
    engine::Sprite* icon(int toolId) const;
    // Brings the page holding `toolId` into view (page index 0-based) and waits it out.
    void showPage(int index);

    // Presses the icon of `toolId` and pulls it up until the tool is picked up; returns
    // the last touch point (the drag continues from there).
    engine::Vec2 pickUp(int toolId);
    void moveTo(const engine::Vec2& point);
    void release(const engine::Vec2& point);
    // pickUp, then a detour left of every canvas (so that the way to the face paints
    // nothing on it), then `path`, then release at its end. Returns every touch point
    // the tool painted between, in order.
    std::vector<engine::Vec2> drag(int toolId, const std::vector<engine::Vec2>& path);

    // The bone's canvas read back now, next to its target picture "spa2/<bone>.png".
    CanvasShot shot(const std::string& bone) const;
    // The bone's display on the armature.
    engine::Node* display(const std::string& bone) const;
    // Children of the scene with this z-order.
    int childrenAtZ(int z) const;

    Spa* _spa = nullptr;
};

// Distance from `p` to the polyline through `points`.
float distanceToPath(const engine::Vec2& p, const std::vector<engine::Vec2>& points);
// The points where an operation with offsets (20, 30) acts for these touch points.
std::vector<engine::Vec2> paintPoints(const std::vector<engine::Vec2>& touches);
