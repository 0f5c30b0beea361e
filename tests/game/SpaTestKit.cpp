/*
 * Drives the spa scene as a finger would and reads back what the tools left on its canvases.
 * openSpa must succeed first, because the icon, canvas and child lookups go through the _spa it
 * sets. A test then calls drag, or pickUp, moveTo and release one by one, with a frame run after
 * each touch. shot copies a canvas's alpha beside that of its target picture, and paintPoints with
 * distanceToPath tell which samples a stroke should have reached.
 */
#include "SpaTestKit.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Db/DatabaseHelper.h"
#include "Db/DbConn.h"
#include "Layer/RMPageView.h"
#include "Scene/Spa.h"
#include "Scribble/ScribbleArmatureNode.h"
#include "Utils/UserManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"

namespace {

// Canvases lie between x = 100 and x = 550 and above y = 200; the way from an icon to
// the face goes round them at these points (the tool acts 20 points left of the finger).
constexpr float kDetourX = 20.f;
constexpr float kPickUpStep = 12.f;

}  // namespace

void SpaTest::SetUp() {
    SceneTest::SetUp();
    UserManager::getInstance()->setModelid(1);
}

// The database is closed last, so whatever the base teardown runs still finds it open.
void SpaTest::TearDown() {
    _spa = nullptr;
    SceneTest::TearDown();
    DbConn::getInstance()->closeDB();
}

// The extra rows go in over a separate connection before the game opens the file, so the new scene
// can read them from its first query. A failed step returns false and leaves _spa as it was.
bool SpaTest::openSpa(const std::string& extraSql) {
    DatabaseHelper* helper = DatabaseHelper::getInstance();
    if (!helper->createDatabase("dress.db")) return false;
    std::string path = helper->databasePath("dress.db");
    if (!extraSql.empty()) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, extraSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // Closed on failure too: sqlite3_open usually hands back a handle even when it fails, and
        // closing null does nothing.
        sqlite3_close(db);
        if (!ok) return false;
    }
    DbConn::getInstance()->closeDB();
    if (!DbConn::getInstance()->open(path)) return false;
    Spa* spa = Spa::create();
    if (!spa) return false;
    _spa = show(spa);
    frames(2);
    return true;
}

// Searches the pages in index order and takes the first child with the tool's tag; null when no
// page has one or it is not a sprite.
engine::Sprite* SpaTest::icon(int toolId) const {
    RMPageView* pages = _spa->getPageView();
    for (int i = 0; pages && i < pages->getPageCount(); ++i) {
        if (engine::Node* found = pages->getPageAtIndex(i)->getChildByTag(toolId + Spa::kToolIconTagBase)) {
            return dynamic_cast<engine::Sprite*>(found);
        }
    }
    return nullptr;
}

void SpaTest::showPage(int index) {
    _spa->getPageView()->scrollPageIndex(index);
    seconds(0.5);
}

// Presses 40 points above the icon's position and returns the point 48 higher (4 moves of 12). A
// missing icon fails the test and returns the origin without touching anything.
engine::Vec2 SpaTest::pickUp(int toolId) {
    engine::Sprite* tool = icon(toolId);
    EXPECT_NE(tool, nullptr) << "no icon for tool " << toolId;
    if (!tool) return engine::Vec2();
    engine::Vec2 at = tool->getParent()->convertToWorldSpace(tool->getPosition()) + engine::Vec2(0.f, 40.f);
    down(at.x, at.y);
    frames(1);
    // The icon drops the first three moves; the fourth, upward, starts the drag.
    for (int i = 1; i <= 4; ++i) moveTo(at + engine::Vec2(0.f, kPickUpStep * static_cast<float>(i)));
    return at + engine::Vec2(0.f, 4.f * kPickUpStep);
}

void SpaTest::moveTo(const engine::Vec2& point) {
    move(point.x, point.y);
    frames(1);
}

void SpaTest::release(const engine::Vec2& point) {
    up(point.x, point.y);
    frames(1);
}

// From a pick-up ending at (200, 150) and a path starting at (150, 570), the finger goes through
// (20, 150) and (20, 570) first. An empty path stops at the first detour point and releases there.
std::vector<engine::Vec2> SpaTest::drag(int toolId, const std::vector<engine::Vec2>& path) {
    std::vector<engine::Vec2> touched{pickUp(toolId)};
    std::vector<engine::Vec2> way{engine::Vec2(kDetourX, touched.front().y)};
    if (!path.empty()) way.emplace_back(kDetourX, path.front().y);
    way.insert(way.end(), path.begin(), path.end());
    for (const engine::Vec2& p : way) {
        moveTo(p);
        touched.push_back(p);
    }
    release(touched.back());
    return touched;
}

// valid turns true only at the end, so a missing canvas, an unreadable picture or a size mismatch
// gives an invalid shot.
CanvasShot SpaTest::shot(const std::string& bone) const {
    CanvasShot shot;
    shot.node = _spa->getCanvas(bone);
    if (!shot.node) return shot;
    engine::Image* canvas = shot.node->getCanvas()->newImage();
    engine::Image* target = engine::Image::create();
    if (!canvas || !target->initWithFile("spa2/" + bone + ".png")) return shot;
    if (canvas->getWidth() != target->getWidth() || canvas->getHeight() != target->getHeight()) return shot;
    shot.width = canvas->getWidth();
    shot.height = canvas->getHeight();
    for (size_t i = 0; i < static_cast<size_t>(shot.width) * shot.height; ++i) {
        // Four bytes per pixel, alpha last.
        shot.canvas.push_back(canvas->getData()[4 * i + 3]);
        shot.target.push_back(target->getData()[4 * i + 3]);
    }
    shot.armature = _spa->getArmature()->getPosition();
    shot.valid = true;
    return shot;
}

// Takes the world point back into the picture's own pixels; -1 marks an invalid shot, so it can't
// pass for a transparent 0.
int CanvasShot::at(const std::vector<unsigned char>& alphas, const engine::Vec2& world) const {
    if (!valid) return -1;
    // The render texture draws its picture under its own transform, not as a child.
    engine::RenderTexture* texture = node->getCanvas();
    engine::Vec2 local = texture->getNodeToWorldTransform()
                             .concat(texture->getSprite()->getNodeToParentTransform())
                             .inverse()
                             .apply(world - armature);
    int x = static_cast<int>(std::floor(local.x));
    // Local y grows upward but rows are stored from the top: with height 100, local y 0.5 is row
    // 99.
    int y = height - 1 - static_cast<int>(std::floor(local.y));
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alphas[static_cast<size_t>(y) * width + x];
}

engine::Node* SpaTest::display(const std::string& bone) const {
    engine::Bone* found = _spa->getArmature()->getBone(bone);
    return found ? found->getDisplayRenderNode() : nullptr;
}

int SpaTest::childrenAtZ(int z) const {
    return static_cast<int>(std::count_if(_spa->getChildren().begin(), _spa->getChildren().end(),
                                          [z](engine::Node* child) { return child->getLocalZOrder() == z; }));
}

// Fewer than two points leave the result at 1e9, far from everything.
float distanceToPath(const engine::Vec2& p, const std::vector<engine::Vec2>& points) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec2 a = points[i], b = points[i + 1];
        engine::Vec2 ab = b - a;
        float length2 = ab.x * ab.x + ab.y * ab.y;
        // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13,
        // 4) gives t = 1.3, cut to 1, and distance 5. A repeated point has zero length and would
        // divide by zero.
        float t =
            length2 > 0.f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.f, 1.f) : 0.f;
        engine::Vec2 d = p - (a + ab * t);
        best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
}

// A touch at (300, 600) acts at (280, 630).
std::vector<engine::Vec2> paintPoints(const std::vector<engine::Vec2>& touches) {
    std::vector<engine::Vec2> points;
    for (const engine::Vec2& t : touches) points.emplace_back(t.x - 20.f, t.y + 30.f);
    return points;
}
