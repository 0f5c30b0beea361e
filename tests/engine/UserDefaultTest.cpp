/*
 * Checks how the settings store answers for missing, mismatched and out-of-range values, and how
 * it behaves when its JSON file is corrupt or cannot be written. The store is one object for the
 * whole process and keeps its file under the writable path of FileUtils, so the fixture points
 * that path at a temporary folder and reloads. Setters change memory only; flush writes the file,
 * and reload replaces memory with what the file holds. Log lines are collected through an
 * observer, so tests can also check what was reported.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/base/UserDefault.h"

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using engine::UserDefault;

// A fresh writable directory and an empty store; log lines are collected.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWritable = engine::FileUtils::getInstance()->getWritablePath();
        useFolder(dir.path() + "data/");
        // Set after the first reload, so `logLines` holds only what the test itself causes.
        engine::setLogObserver(
            [this](engine::LogLevel, const std::string& message) { logLines.push_back(message); });
    }
    void TearDown() override {
        // The observer captures `this`, so it must be gone before the fixture is destroyed.
        engine::setLogObserver(nullptr);
        engine::FileUtils::getInstance()->setWritablePath(savedWritable);
        // Reloads under the restored path, so values from this test do not stay in the shared
        // store.
        store->reload();
    }
    // The path has to change before the reload, which reads from the folder then in force.
    void useFolder(const std::string& folder) {
        engine::FileUtils::getInstance()->setWritablePath(folder);
        store->reload();
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempDir dir;
    UserDefault* store = UserDefault::getInstance();
    std::string savedWritable;
    std::vector<std::string> logLines;
};

TEST_F(UserDefaultTest, MissingKeysAndOtherKindsGiveTheDefault) {
    EXPECT_FALSE(store->getBoolForKey("kIs_Loaded"));
    EXPECT_TRUE(store->getBoolForKey("kIs_Loaded", true));
    EXPECT_EQ(store->getIntegerForKey("n", 7), 7);
    EXPECT_FLOAT_EQ(store->getFloatForKey("f", 0.5f), 0.5f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("d", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("s", "none"), "none");

    store->setStringForKey("s", "text");
    // A string is not converted to a bool or a number, so the caller's default comes back.
    EXPECT_FALSE(store->getBoolForKey("s"));
    EXPECT_EQ(store->getIntegerForKey("s", 3), 3);
    store->setIntegerForKey("n", 5);
    EXPECT_EQ(store->getStringForKey("n", "x"), "x");
    // Numeric kinds do convert: the integer 5 reads as 5.0 and as true, though not as a string.
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("n"), 5.0);
    EXPECT_TRUE(store->getBoolForKey("n"));
    store->deleteValueForKey("n");
    EXPECT_EQ(store->getIntegerForKey("n", -1), -1);
    // The streamed logLines[0] is evaluated only when the check fails, and then the list has an
    // entry.
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

TEST_F(UserDefaultTest, FlushAndReloadRoundTrip) {
    TempDir traceDir;
    // The trace is open across the setters and the flush, so a file write by a setter would be
    // recorded too.
    ASSERT_TRUE(engine::Trace::instance().open(traceDir.path() + "trace.jsonl"));
    store->setBoolForKey("kIs_Loaded", true);
    store->setBoolForKey("kIs_Sound", false);
    store->setIntegerForKey("count", -42);
    store->setFloatForKey("volume", 0.25f);
    store->setDoubleForKey("precise", 1.0 / 3.0);
    store->setStringForKey("name", "modelshow111.png");
    ASSERT_TRUE(store->flush());
    engine::Trace::instance().close();

    store->reload();
    EXPECT_TRUE(store->getBoolForKey("kIs_Loaded"));
    // The default is the opposite of the stored value, so a lost key cannot pass unnoticed.
    EXPECT_FALSE(store->getBoolForKey("kIs_Sound", true));
    EXPECT_EQ(store->getIntegerForKey("count"), -42);
    EXPECT_FLOAT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("name"), "modelshow111.png");

    // Unflushed changes are lost on reload.
    store->setIntegerForKey("count", 1);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("count"), -42);

    std::string trace = readTextFile(traceDir.path() + "trace.jsonl");
    // Parsing the whole text as one JSON value also proves there was a single event, since a
    // second line would make parse throw.
    nlohmann::json line = nlohmann::json::parse(trace);
    EXPECT_EQ(line["event"], "file");
    EXPECT_EQ(line["op"], "write");
    EXPECT_EQ(line["path"], store->getFilePath());
    EXPECT_EQ(store->getFilePath(), dir.path() + "data/UserDefault.json");
}

TEST_F(UserDefaultTest, CorruptFileIsLoggedAndReadAsEmpty) {
    const std::string deep(200000, '[');
    // Covers cut-off JSON, valid JSON that is not an object, an empty file and raw bytes. The
    // length 3 is given because the text begins with a NUL, where a plain C string would end.
    const std::vector<std::string> contents = {
        "{\"kIs_Sound\": tru", "[true, false]", "", std::string("\0\xff\x01", 3), "\"just a string\"",
        // So deep that writing it back would overflow the stack.
        "{\"kIs_Sound\": false, \"x\": " + deep + std::string(deep.size(), ']') + "}"};
    for (const std::string& text : contents) {
        SCOPED_TRACE(text.substr(0, 40));
        logLines.clear();
        writeTextFile(store->getFilePath(), text);
        store->reload();
        // The deeply nested text stores false for this key, so getting the default true shows that
        // nothing of the file was kept.
        EXPECT_TRUE(store->getBoolForKey("kIs_Sound", true));
        EXPECT_TRUE(logged("SETTINGS: ")) << "no log line";
        EXPECT_TRUE(logged("treated as empty"));
        // The store still works and the next flush replaces the bad file.
        store->setBoolForKey("kIs_Sound", false);
        ASSERT_TRUE(store->flush());
        store->reload();
        EXPECT_FALSE(store->getBoolForKey("kIs_Sound", true));
    }
}

// Numbers outside the int range are clamped to the nearest limit: 99999999999 gives INT_MAX and
// -99999999999 gives INT_MIN. The value of "u" is the largest unsigned 64-bit number, which would
// turn into -1 if it were cast to a signed type.
TEST_F(UserDefaultTest, HandEditedNumbersDoNotOverflow) {
    writeTextFile(store->getFilePath(),
                  R"({"big": 1e300, "huge": 99999999999, "low": -99999999999, "u": 18446744073709551615})");
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("big"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("u"), INT_MAX);
}

TEST_F(UserDefaultTest, FailedFlushKeepsValuesInMemory) {
    struct Case {
        const char* name;
        bool needsModes;
    };
    const Case cases[] = {{"folder under a plain file", false}, {"read-only folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        std::string folder;
        if (c.needsModes) {
            // Where file modes do not bind the user running the tests, the save would succeed, so
            // the case is skipped.
            if (modesAreIgnored(dir.path())) {
                std::printf("read-only folder case skipped: file modes do not stop this user\n");
                continue;
            }
            folder = dir.path() + "readonly/";
            std::filesystem::create_directories(folder);
            std::filesystem::permissions(
                folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        } else {
            // A plain file stands where a folder is needed, so "plain/data/" cannot be created by
            // any user.
            writeTextFile(dir.path() + "plain", "x");
            folder = dir.path() + "plain/data/";
        }
        useFolder(folder);
        store->setBoolForKey("kIs_Sound", true);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(logged("SETTINGS: cannot save"));
        // The default here is false, so true can only come from the value still held in memory.
        EXPECT_TRUE(store->getBoolForKey("kIs_Sound"));
        EXPECT_FALSE(std::filesystem::exists(folder + "UserDefault.json"));
        // Write permission is given back because entries cannot be deleted from a folder without
        // it.
        if (c.needsModes) std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
}

}  // namespace
