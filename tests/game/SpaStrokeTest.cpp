// Spa tool use through the real scene: what the strokes leave in the canvases (read back
// pixel by pixel), the icon states, the held picture, the sounds and the particles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Db/ToolBar.h"
#include "Layer/RMPageView.h"
#include "Scene/Spa.h"
#include "SpaTestKit.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace {

constexpr int kCotton = 1, kSpray = 2, kFoam = 4, kSponge = 5;

// A sweep across the cheeks and a stroke down the middle of the face (touch points).
std::vector<engine::Vec2> row() {
    std::vector<engine::Vec2> points;
    for (float x = 150.f; x <= 550.f; x += 20.f) points.emplace_back(x, 570.f);
    return points;
}
std::vector<engine::Vec2> column() {
    std::vector<engine::Vec2> points;
    for (float y = 420.f; y <= 800.f; y += 20.f) points.emplace_back(320.f, y);
    return points;
}

struct Stroke {
    int tool;
    std::vector<engine::Vec2> path;
    bool lays;  // true: the stroke lays the target picture, false: it wipes
};

struct StrokeCase {
    const char* name;
    const char* bone;
    bool preFilled;  // the first press shows the whole picture
    std::vector<Stroke> strokes;
};

// The brush is a 64-point disc laid every 16 points: closer than this to the path is
// surely covered, farther than kClear surely untouched.
constexpr float kCovered = 20.f;
constexpr float kClear = 42.f;

}  // namespace

// Replays the strokes and compares every sample of the canvas with what the strokes
// must have left there: the target picture's alpha where the last stroke that covered
// the point laid it (or the pre-fill, before any stroke), nothing where it was wiped
// or never painted. Points at the brush's edge are skipped.
TEST_F(SpaTest, StrokesLayAndWipeTheTargetPictureOnlyAlongThePath) {
    const std::vector<StrokeCase> cases = {
        {"type 1 lays foam only along the path", "foam", false, {{kFoam, row(), true}}},
        {"type 3 wipes the foam where it passes",
         "foam",
         false,
         {{kFoam, row(), true}, {kSponge, column(), false}}},
        {"a second type-1 pass lays it again",
         "foam",
         false,
         {{kFoam, row(), true}, {kSponge, column(), false}, {kFoam, column(), true}}},
        {"type 2 shows the dirt whole and wipes it along the path", "dirt", true, {{kCotton, row(), false}}},
        {"pressing type 2 again does not restore it",
         "dirt",
         true,
         {{kCotton, row(), false}, {kCotton, column(), false}}},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openSpa());
        std::vector<std::vector<engine::Vec2>> painted;
        for (const Stroke& s : c.strokes) painted.push_back(paintPoints(drag(s.tool, s.path)));
        CanvasShot canvas = shot(c.bone);
        ASSERT_TRUE(canvas.valid);

        int checkedPaint = 0, checkedClear = 0, mismatches = 0;
        for (float y = 190.f; y <= 880.f; y += 10.f) {
            for (float x = 90.f; x <= 560.f; x += 10.f) {
                engine::Vec2 p(x, y);
                bool known = true, hasPaint = c.preFilled;
                for (size_t i = 0; i < c.strokes.size(); ++i) {
                    float d = distanceToPath(p, painted[i]);
                    if (d < kCovered) {
                        hasPaint = c.strokes[i].lays;
                    } else if (d <= kClear) {
                        known = false;
                    }
                }
                if (!known) continue;
                int expected = hasPaint ? canvas.targetAlpha(p) : 0;
                int actual = canvas.alpha(p);
                if (std::abs(actual - expected) > 3) {
                    if (++mismatches <= 5)
                        ADD_FAILURE()
                            << "at (" << x << ", " << y << ") alpha " << actual << ", expected " << expected;
                }
                (hasPaint && expected > 0 ? checkedPaint : checkedClear) += 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The samples must include painted picture and bare canvas, or the check proves nothing.
        EXPECT_GT(checkedPaint, 20);
        EXPECT_GT(checkedClear, 100);
    }
}

TEST_F(SpaTest, APressedTypeTwoToolShowsItsWholePictureAtOnce) {
    ASSERT_TRUE(openSpa());
    engine::Vec2 at = pickUp(kCotton);
    CanvasShot canvas = shot("dirt");
    ASSERT_TRUE(canvas.valid);
    int opaque = 0;
    for (size_t i = 0; i < canvas.canvas.size(); ++i) {
        ASSERT_NEAR(canvas.canvas[i], canvas.target[i], 3) << "pixel " << i;
        opaque += canvas.target[i] > 0;
    }
    EXPECT_GT(opaque, 1000);
    release(at);
}

TEST_F(SpaTest, HeldIconShowsItsInUsePictureThenItsUsedPicture) {
    ASSERT_TRUE(openSpa());
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::Sprite* cotton = icon(kCotton);
    ASSERT_NE(cotton, nullptr);
    EXPECT_EQ(cotton->getTexture(), textures->addImage("spa/cotton.png"));

    engine::Vec2 at = pickUp(kCotton);
    EXPECT_TRUE(cotton->isVisible());
    EXPECT_EQ(cotton->getTexture(), textures->addImage("spa/cotton_s.png"));
    release(at);
    EXPECT_TRUE(cotton->isVisible());
    EXPECT_EQ(cotton->getTexture(), textures->addImage("spa/cotton_d.png"));
}

TEST_F(SpaTest, ToolWithoutInUsePictureHidesItsIconWhileHeld) {
    // A tool drawn only in its "used" state: the icon falls back to it, hides while held
    // and comes back on release; with no held picture nothing follows the finger.
    std::string folder = _dir.path() + "extra/";
    std::filesystem::create_directories(folder + "spa");
    std::filesystem::copy_file(std::string(LUMORA_ASSETS) + "/sd/spa/cotton_d.png",
                               folder + "spa/plain_d.png");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
    ASSERT_TRUE(openSpa(
        "INSERT INTO toolbarspa (id, uid, pagenum, name, aliasname, iconcount, ismovetool, isshowicon, "
        "operationtype, painttype, picksound, usesound, paddingx, paddingy) "
        "VALUES (16, 0, 1, 'plain', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_rub', 45, 55);"));
    engine::Sprite* plain = icon(16);
    ASSERT_NE(plain, nullptr);
    engine::Texture2D* used = engine::TextureCache::getInstance()->addImage("spa/plain_d.png");
    EXPECT_EQ(plain->getTexture(), used);

    engine::Vec2 at = pickUp(16);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(childrenAtZ(500), 0);
    moveTo(at + engine::Vec2(0.f, 100.f));
    release(at + engine::Vec2(0.f, 100.f));
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getTexture(), used);
}

TEST_F(SpaTest, HeldPictureFollowsTheFingerAndOnlyTheLastOneStays) {
    ASSERT_TRUE(openSpa());
    // Cotton: paddings (45, 55).
    engine::Vec2 at = pickUp(kCotton);
    ASSERT_NE(_spa->getSelTool(), nullptr);
    EXPECT_EQ(_spa->getSelTool()->getPosition(), at + engine::Vec2(45.f, -55.f));
    moveTo(engine::Vec2(300.f, 500.f));
    EXPECT_EQ(_spa->getSelTool()->getPosition(), engine::Vec2(345.f, 445.f));
    release(engine::Vec2(300.f, 500.f));
    EXPECT_FALSE(_spa->getSelTool()->isVisible());
    EXPECT_EQ(childrenAtZ(500), 1);

    release(pickUp(kFoam));
    release(pickUp(kCotton));
    EXPECT_EQ(childrenAtZ(500), 1);
}

TEST_F(SpaTest, UseSoundLoopsFromTheFirstMoveUntilRelease) {
    ASSERT_TRUE(openSpa());
    // Released right where the drag started: only the pick sound.
    release(pickUp(kCotton));
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"spa_pick_soft.mp3"}));
    EXPECT_EQ(_spa->getUseSoundId(), 0u);

    engine::Vec2 at = pickUp(kCotton);
    EXPECT_EQ(soundsPlayed().size(), 2u);
    EXPECT_EQ(_spa->getUseSoundId(), 0u);
    for (int i = 1; i <= 5; ++i) moveTo(at + engine::Vec2(0.f, 20.f * i));
    std::vector<nlohmann::json> sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds.back()["file"], "spa_use_rub.mp3");
    EXPECT_EQ(sounds.back()["loop"], true);
    unsigned id = _spa->getUseSoundId();
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(id));

    release(at + engine::Vec2(0.f, 100.f));
    EXPECT_EQ(_spa->getUseSoundId(), 0u);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(id));
    ASSERT_FALSE(traced("sound-stop").empty());
    EXPECT_EQ(traced("sound-stop").back()["id"], id);
}

TEST_F(SpaTest, UseSoundStopsWhenTheSceneLeavesMidDrag) {
    ASSERT_TRUE(openSpa());
    engine::Vec2 at = pickUp(kCotton);
    moveTo(at + engine::Vec2(0.f, 30.f));
    unsigned id = _spa->getUseSoundId();
    ASSERT_NE(id, 0u);
    _spa = nullptr;
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(id));
}

TEST_F(SpaTest, EveryParticleOperationKeepsItsOwnEmitterUntilRelease) {
    // Spray gets a second particle operation acting right under the finger.
    ASSERT_TRUE(
        openSpa("INSERT INTO operationspa (id, pid, operationtype, usename, px, py) "
                "VALUES (100, 2, 4, 'particle_sparkle', 0, 0);"));
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        engine::Vec2 at = pickUp(kSpray);
        ASSERT_EQ(childrenAtZ(600), 2);
        for (engine::Node* child : _spa->getChildren()) {
            if (child->getLocalZOrder() == 600) {
                EXPECT_EQ(child->getPosition(), at + engine::Vec2(0.f, 50.f));
            }
        }
        engine::Vec2 q(300.f, 600.f);
        moveTo(q);
        std::vector<engine::Vec2> positions;
        for (engine::Node* child : _spa->getChildren()) {
            if (child->getLocalZOrder() == 600) positions.push_back(child->getPosition());
        }
        EXPECT_EQ(positions, (std::vector<engine::Vec2>{engine::Vec2(280.f, 630.f), q}));
        release(q);
        EXPECT_EQ(childrenAtZ(600), 0);
        EXPECT_EQ(_spa->getToolParticleCount(), 0u);
    }
}

TEST_F(SpaTest, AToolWithoutARowIgnoresItsPress) {
    // Tool 16 links to a tool 99 that does not exist.
    std::string folder = _dir.path() + "extra/";
    std::filesystem::create_directories(folder + "spa");
    std::filesystem::copy_file(std::string(LUMORA_ASSETS) + "/sd/spa/cotton.png", folder + "spa/ghost.png");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
    ASSERT_TRUE(openSpa(
        "INSERT INTO toolbarspa (id, uid, pagenum, name, aliasname, iconcount, ismovetool, isshowicon, "
        "operationtype, painttype, picksound, usesound, paddingx, paddingy) "
        "VALUES (16, 99, 1, 'ghost', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_rub', 45, 55);"));
    engine::Vec2 at = pickUp(16);
    moveTo(at + engine::Vec2(0.f, 200.f));
    release(at + engine::Vec2(0.f, 200.f));
    EXPECT_EQ(childrenAtZ(500), 0);
    EXPECT_TRUE(soundsPlayed().empty());
    int lines = 0;
    for (const auto& entry : traced("log")) {
        lines += entry["message"].get<std::string>().find("no tool 99") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);

    // The scene goes on working.
    release(pickUp(kCotton));
    EXPECT_EQ(childrenAtZ(500), 1);
}

TEST_F(SpaTest, APageChangeMidDragDropsTheHeldPictureButTheToolGoesOn) {
    ASSERT_TRUE(openSpa());
    std::vector<engine::Vec2> touched{pickUp(kFoam), engine::Vec2(20.f, 150.f), engine::Vec2(20.f, 570.f)};
    for (const engine::Vec2& p : touched) moveTo(p);
    _spa->getPageView()->scrollPageIndex(1);
    frames(1);
    EXPECT_EQ(_spa->getCurrentPage(), 1);
    EXPECT_EQ(_spa->getSelTool(), nullptr);
    EXPECT_EQ(childrenAtZ(500), 0);
    for (const engine::Vec2& p : row()) {
        moveTo(p);
        touched.push_back(p);
    }
    release(touched.back());
    CanvasShot canvas = shot("foam");
    ASSERT_TRUE(canvas.valid);
    EXPECT_GT(canvas.alpha(engine::Vec2(170.f, 600.f)), 0);
}

// A tool pulled up with a sideways start: once the drag has begun the tray goes back to
// its page and stays there, however far the finger then goes sideways, and the tool
// stays in the hand.
TEST_F(SpaTest, OnceAToolIsPulledUpTheTrayStaysPut) {
    ASSERT_TRUE(openSpa());
    engine::Sprite* tool = icon(kFoam);
    ASSERT_NE(tool, nullptr);
    const engine::Vec2 at =
        tool->getParent()->convertToWorldSpace(tool->getPosition()) + engine::Vec2(0.f, 40.f);
    down(at.x, at.y);
    frames(1);
    for (int i = 1; i <= 3; ++i)
        moveTo(at + engine::Vec2(8.f * static_cast<float>(i), 2.f * static_cast<float>(i)));
    const engine::Vec2 lifted = at + engine::Vec2(30.f, 60.f);
    moveTo(lifted);
    ASSERT_NE(_spa->getSelTool(), nullptr) << "the drag began";
    engine::Vec2 finger = lifted;
    for (int i = 0; i < 20; ++i) {
        finger = engine::Vec2(lifted.x - 10.f * static_cast<float>(i), 500.f);
        moveTo(finger);
    }
    seconds(0.3);
    EXPECT_FLOAT_EQ(_spa->getPageView()->getContentOffset().x, 0.f);
    EXPECT_NE(_spa->getSelTool(), nullptr);
    release(finger);
    seconds(0.5);
    EXPECT_EQ(_spa->getCurrentPage(), 0);
    EXPECT_EQ(_spa->getPageView()->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(_spa->getPageView()->getContentOffset().x, 0.f);
}

TEST_F(SpaTest, LeavingReleasesTheToolRecord) {
    ASSERT_TRUE(openSpa());
    release(pickUp(kCotton));
    ToolBar* record = _spa->getSelToolBar();
    ASSERT_NE(record, nullptr);
    record->retain();
    _spa = nullptr;
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(record->getReferenceCount(), 1u);
    record->release();
}
