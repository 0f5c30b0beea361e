/*
 * Tests the path from armature JSON text to shared, named data. The first part feeds text straight
 * to the parser and checks the records it fills, the transform they yield and the reason given for
 * each malformed document. The second part goes through the ArmatureDataManager singleton with
 * real files: loading, repeated loading, replacement, removal and failure. Because that singleton
 * outlives a test, its fixture empties it before and after each one. Log output is checked through
 * LogCapture, which holds the observer for the length of a scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

using engine::ArmatureData;
using engine::ArmatureDataManager;
using engine::ArmatureFileParser;

const std::string kFixture =
    std::string(LUMORA_SOURCE_DIR) + "/tests/engine/fixtures/armature/rig.ExportJson";

// Reads in binary mode so the bytes reach the parser unchanged. A file that cannot be opened
// yields an empty string, which the parser reports as invalid JSON.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The observer captures this, so the object must stay at its address while it is installed.
    LogCapture() {
        engine::setLogObserver([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    // Without this the observer would keep a pointer to a dead object. It sets null rather than
    // putting an earlier observer back, so two captures should not overlap.
    ~LogCapture() { engine::setLogObserver(nullptr); }
    std::vector<std::string> lines;
};

TEST(ArmatureFileParser, ReadsBonesDisplaysAndMovements) {
    std::vector<ArmatureData> armatures;
    std::string error;
    // Fatal, with the parser's own reason printed, since the checks below index into the result.
    ASSERT_TRUE(ArmatureFileParser::parse(readFile(kFixture), armatures, error)) << error;
    ASSERT_EQ(armatures.size(), 1u);
    const ArmatureData& rig = armatures[0];
    EXPECT_EQ(rig.name, "Rig");
    EXPECT_EQ(rig.frameRate, 60.f);
    ASSERT_EQ(rig.bones.size(), 4u);

    const engine::BoneData* arm = rig.getBoneData("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parentName, "body");
    EXPECT_EQ(arm->rest.zOrder, 2);
    EXPECT_FLOAT_EQ(arm->rest.x, 30.f);
    ASSERT_EQ(arm->displays.size(), 2u);
    const engine::DisplayData* skin = arm->getDisplayData(0);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->displayName, "rig/arm.png");
    EXPECT_FLOAT_EQ(skin->skinData.x, 5.f);
    EXPECT_FLOAT_EQ(skin->skinData.skewX, 0.5f);
    EXPECT_FLOAT_EQ(skin->skinData.scaleX, 2.f);
    EXPECT_FLOAT_EQ(skin->skinData.scaleY, 0.5f);
    // The arm has two displays, so index 2 is the first one past the end; it and a negative index
    // give null rather than a clamped entry.
    EXPECT_EQ(arm->getDisplayData(2), nullptr);
    EXPECT_EQ(arm->getDisplayData(-1), nullptr);

    const engine::BoneData* empty = rig.getBoneData("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->displays.empty());
    EXPECT_FLOAT_EQ(empty->rest.scaleX, 1.f);
    EXPECT_EQ(rig.getBoneData("nobody"), nullptr);

    ASSERT_EQ(rig.movements.size(), 2u);
    // Indices follow a zero-based order, and -1 stands for an unknown name, so a caller must test
    // for it before indexing.
    EXPECT_EQ(rig.getMovementIndex("once"), 1);
    EXPECT_EQ(rig.getMovementIndex("missing"), -1);
    const engine::MovementData* wave = rig.getMovementData("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->duration, 60);
    EXPECT_TRUE(wave->loop);
    const engine::MovementData* once = rig.getMovementData("once");
    EXPECT_FALSE(once->loop);
    EXPECT_EQ(once->durationTo, 10);

    // Frames come out sorted; of two frames at one index the later one in the file is kept.
    const engine::MovementBoneData* body = wave->getMovementBoneData("body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->frames.size(), 3u);
    EXPECT_EQ(body->frames[0].frameIndex, 0);
    EXPECT_EQ(body->frames[1].frameIndex, 30);
    EXPECT_EQ(body->frames[1].offset.a, 55);
    EXPECT_FLOAT_EQ(body->frames[1].offset.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(body->frames[1].offset.scaleY, 1.f);
    EXPECT_EQ(body->frames[2].frameIndex, 60);
    // A key frame can leave the display alone. That is a separate constant, so such a frame is not
    // mistaken for one that selects display 0.
    EXPECT_EQ(body->frames[0].displayIndex, engine::FrameData::kNoDisplayChange);
    const engine::MovementBoneData* armTrack = wave->getMovementBoneData("arm");
    ASSERT_EQ(armTrack->frames.size(), 2u);
    EXPECT_FLOAT_EQ(armTrack->frames[1].offset.skewX, 0.5f);
    EXPECT_EQ(armTrack->frames[1].displayIndex, 1);
    EXPECT_FALSE(armTrack->frames[1].tween);
    // A bone may exist in the armature and still have no track in a movement; the lookup then
    // gives null, which callers have to handle.
    EXPECT_EQ(wave->getMovementBoneData("hat"), nullptr);
}

// Skews of equal size and opposite sign make a pure rotation, counter-clockwise when skewY is
// positive. With phi = 0.3 and x = 7, the point (1, 0) goes to about (7.955, 0.296) and (0, 1) to
// about (6.704, 0.955). Swapping the signs would turn the other way, which these sines would show.
// The second record has no skew, so its scales act on each axis alone.
TEST(ArmatureFileParser, TransformRecordFollowsTheDocumentedConvention) {
    const float phi = 0.3f;
    engine::BaseData ccw;
    ccw.skewX = -phi;
    ccw.skewY = phi;
    ccw.x = 7.f;
    engine::Vec2 p = ccw.toTransform().apply({1.f, 0.f});
    EXPECT_NEAR(p.x, 7.f + std::cos(phi), 1e-5f);
    EXPECT_NEAR(p.y, std::sin(phi), 1e-5f);
    engine::Vec2 q = ccw.toTransform().apply({0.f, 1.f});
    EXPECT_NEAR(q.x, 7.f - std::sin(phi), 1e-5f);
    EXPECT_NEAR(q.y, std::cos(phi), 1e-5f);

    engine::BaseData scaled;
    scaled.scaleX = 2.f;
    scaled.scaleY = 3.f;
    engine::Vec2 s = scaled.toTransform().apply({1.f, 1.f});
    EXPECT_FLOAT_EQ(s.x, 2.f);
    EXPECT_FLOAT_EQ(s.y, 3.f);
}

// One malformed input. The reason is matched as a substring, so the wording around it may change
// without breaking the case.
struct BadDocument {
    const char* what;
    std::string text;
    const char* reason;  // a part of the expected error
};

// Pastes both arguments in as raw JSON, so each must be a complete array. The armature is named
// "A" whatever is passed, which lets two files made here compete for one name.
std::string withBones(const std::string& bones, const std::string& movements = "[]") {
    return R"({"armatures":[{"name":"A","bones":)" + bones + R"(,"movements":)" + movements + "}]}";
}

TEST(ArmatureFileParser, RejectsBadDocumentsWithAReason) {
    const std::string good = readFile(kFixture);
    const std::string bone = R"([{"name":"b"}])";
    // Most cases break one rule in an otherwise small document. A parent must be listed before its
    // child, so a later bone and the bone itself both count as unknown. Frame indices run from 0
    // to the duration inclusive: with duration 10, frame 11 is refused, while the fixture's frame
    // 60 of 60 is accepted. 1e999 is too large for a double and is refused as JSON, before any
    // field is checked.
    const std::vector<BadDocument> cases = {
        {"empty", "", "not valid JSON"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"huge number", R"({"armatures":[{"name":"A","bones":[{"name":"b","x":1e999}]}]})", "not valid JSON"},
        {"array document", "[1,2]", "document: not an object"},
        {"no armatures", R"({"frameRate":60})", "missing \"armatures\""},
        {"armatures not array", R"({"armatures":{}})", "armatures: not an array"},
        {"empty armatures", R"({"armatures":[]})", "empty"},
        {"version 2", R"({"version":2,"armatures":[]})", "version: outside 1 to 1"},
        {"frame rate string", R"({"frameRate":"60","armatures":[]})", "frameRate: not a number"},
        {"frame rate zero", R"({"frameRate":0,"armatures":[]})", "outside 1 to 240"},
        {"armature without name", R"({"armatures":[{"bones":[{"name":"b"}]}]})",
         "armatures[0]: missing \"name\""},
        {"no bones", R"({"armatures":[{"name":"A"}]})", "missing \"bones\""},
        {"bone name number", withBones(R"([{"name":3}])"), "bones[0].name: not a string"},
        {"x as string", withBones(R"([{"name":"b","x":"1"}])"), "bones[0].x: not a number"},
        {"z fractional", withBones(R"([{"name":"b","z":1.5}])"), "z: not a whole number"},
        {"duplicate bone", withBones(R"([{"name":"b"},{"name":"b"}])"), "given twice"},
        {"parent unknown", withBones(R"([{"name":"b","parent":"x"}])"), "unknown bone \"x\""},
        {"parent later", withBones(R"([{"name":"c","parent":"b"},{"name":"b"}])"), "unknown bone \"b\""},
        {"self parent", withBones(R"([{"name":"b","parent":"b"}])"), "unknown bone \"b\""},
        {"displays object", withBones(R"([{"name":"b","displays":{}}])"), "displays: not an array"},
        {"display without picture", withBones(R"([{"name":"b","displays":[{}]}])"), "missing \"picture\""},
        {"movement without duration", withBones(bone, R"([{"name":"m"}])"), "missing \"duration\""},
        {"negative duration", withBones(bone, R"([{"name":"m","duration":-1}])"), "duration: outside"},
        {"loop as number", withBones(bone, R"([{"name":"m","duration":1,"loop":1}])"),
         "loop: not true or false"},
        {"track of unknown bone",
         withBones(bone, R"([{"name":"m","duration":1,"bones":[{"name":"q","frames":[{"frame":0}]}]}])"),
         "unknown bone \"q\""},
        {"track twice",
         withBones(
             bone,
             R"([{"name":"m","duration":1,"bones":[{"name":"b","frames":[{"frame":0}]},{"name":"b","frames":[{"frame":0}]}]}])"),
         "given twice"},
        {"frames empty", withBones(bone, R"([{"name":"m","duration":1,"bones":[{"name":"b","frames":[]}]}])"),
         "frames: empty"},
        {"frame beyond duration",
         withBones(bone, R"([{"name":"m","duration":10,"bones":[{"name":"b","frames":[{"frame":11}]}]}])"),
         "frame: outside 0 to 10"},
        {"alpha too big",
         withBones(
             bone,
             R"([{"name":"m","duration":1,"bones":[{"name":"b","frames":[{"frame":0,"alpha":256}]}]}])"),
         "alpha: outside 0 to 255"},
        {"display below -1",
         withBones(
             bone,
             R"([{"name":"m","duration":1,"bones":[{"name":"b","frames":[{"frame":0,"display":-2}]}]}])"),
         "display: outside"},
        {"duplicate movement", withBones(bone, R"([{"name":"m","duration":1},{"name":"m","duration":2}])"),
         "given twice"},
    };
    for (const BadDocument& c : cases) {
        // Fresh for each case, so neither an old error text nor old data can satisfy the checks.
        std::vector<ArmatureData> armatures;
        std::string error;
        EXPECT_FALSE(ArmatureFileParser::parse(c.text, armatures, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Failure must add nothing, even when the fault sits in a movement that follows
        // well-formed bones.
        EXPECT_TRUE(armatures.empty()) << c.what;
    }
}

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    // Emptied here as well as in TearDown, because tests elsewhere in the same process may have
    // left data in the singleton.
    void SetUp() override { ArmatureDataManager::getInstance()->removeAll(); }
    void TearDown() override { ArmatureDataManager::getInstance()->removeAll(); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // file is complete when the path is returned. Using a name again overwrites the earlier file.
    std::string writeTemp(const std::string& name, const std::string& text) {
        std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(ArmatureDataManagerTest, LoadsOnceSharesDataAndForgets) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ASSERT_TRUE(manager->addArmatureFileInfo(kFixture));
    EXPECT_TRUE(manager->isArmatureFileLoaded(kFixture));
    std::shared_ptr<const ArmatureData> first = manager->getArmatureData("Rig");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(manager->addArmatureFileInfo(kFixture));
    // Pointer equality is a sound test here: first still holds the old object, so newly parsed
    // data could not sit at the same address.
    EXPECT_EQ(manager->getArmatureData("Rig"), first) << "a second add must not read the file again";

    manager->removeArmatureFileInfo(kFixture);
    EXPECT_EQ(manager->getArmatureData("Rig"), nullptr);
    EXPECT_FALSE(manager->isArmatureFileLoaded(kFixture));
    // The shared pointer keeps the data alive after the manager has dropped it, so users need not
    // let go before a file is removed.
    EXPECT_EQ(first->name, "Rig") << "held data outlives its removal";
}

TEST_F(ArmatureDataManagerTest, RemovingAnOlderFileKeepsTheArmatureALaterFileReplaced) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Both files define armature "A"; the bone name tells which one is registered. The order of
    // the add calls below decides that, not the order of writing.
    std::string later = writeTemp("later.ExportJson", withBones(R"([{"name":"only"}])"));
    std::string earlier = writeTemp("earlier.ExportJson", withBones(R"([{"name":"first"}])"));
    ASSERT_TRUE(manager->addArmatureFileInfo(earlier));
    ASSERT_TRUE(manager->addArmatureFileInfo(later));
    // "A" now belongs to the later file, so removing the earlier one must not erase by name alone.
    manager->removeArmatureFileInfo(earlier);
    std::shared_ptr<const ArmatureData> a = manager->getArmatureData("A");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->getBoneData("only"), nullptr);
}

TEST_F(ArmatureDataManagerTest, BadFilesLogOneLineAndRegisterNothing) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    const std::string good = readFile(kFixture);
    const std::vector<std::pair<std::string, std::string>> files = {
        {writeTemp("truncated.ExportJson", good.substr(0, 200)), "not valid JSON"},
        {writeTemp("wrongtype.ExportJson", R"({"armatures":[{"name":"Rig","bones":"none"}]})"),
         "not an array"},
        {writeTemp("empty.ExportJson", ""), "not valid JSON"},
        {::testing::TempDir() + "absent.ExportJson", "file not found"},
    };
    for (const auto& [path, reason] : files) {
        // Created inside the loop so that each file starts with no lines and the count of one
        // applies to it alone.
        LogCapture log;
        EXPECT_FALSE(manager->addArmatureFileInfo(path)) << path;
        ASSERT_EQ(log.lines.size(), 1u) << path;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(log.lines[0].rfind("ARMATURE: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(reason), std::string::npos) << log.lines[0];
        EXPECT_FALSE(manager->isArmatureFileLoaded(path));
        // The wrong-type file names its armature "Rig", so this would catch a record registered
        // before its bones were checked.
        EXPECT_EQ(manager->getArmatureData("Rig"), nullptr);
    }
}

}  // namespace
