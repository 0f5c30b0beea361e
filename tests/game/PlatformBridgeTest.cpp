/*
 * Checks that calls made through ZRSystemFunction and SystemFunctionManager reach the current
 * host. With the desktop host they show up as "platform" lines in a trace file, which the tests
 * read back and compare; without a host they show up as error messages in the log. The host, the
 * alert presenter, the trace and the pictures path are shared by the whole process, so SetUp
 * starts from a new host and an open trace, and TearDown puts the rest back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "platform/DesktopHost.h"
#include "platform/SystemFunctionManager.h"
#include "platform/ZRSystemFunction.h"

namespace {

// Reads the file while the trace is still open, so it relies on each line being on disk by then.
// Each line must be a complete JSON value, because parse throws on anything else.
std::vector<nlohmann::json> platformEvents(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::istringstream in(readTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == "platform") {
            // The two fields common to these lines are dropped, so an event can be compared with
            // just its call and arguments.
            event.erase("t");
            event.erase("event");
            events.push_back(event);
        }
    }
    return events;
}

class PlatformBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
        ASSERT_TRUE(engine::Trace::instance().open(tracePath()));
    }
    // The trace is closed before the temporary directory goes away with the fixture. The presenter
    // is cleared because it may refer to locals of the finished test, and a host is set again
    // because a test may have removed it.
    void TearDown() override {
        engine::Trace::instance().close();
        SystemFunctionManager::getInstance()->setAlertPresenter(nullptr);
        SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
        engine::FileUtils::getInstance()->setPicturesPath("");
    }
    std::string tracePath() const { return _dir.path() + "trace.jsonl"; }

    TempDir _dir;
};

TEST_F(PlatformBridgeTest, DesktopHostRecordsEveryCallInTheTrace) {
    ZRSystemFunction().showMoreGame();
    ZRSystemFunction().showNewsBlast();
    ZRSystemFunction().popAlertDialog("Photo saved");
    ZRSystemFunction().refreshDCIM("/pictures/Lumora/1.jpg");
    SystemFunctionManager* bridge = SystemFunctionManager::getInstance();
    bridge->adSetDebugMode(AdKind::Rectangle, false);
    bridge->adPreload(AdKind::Banner, false);
    bridge->adSetLayout(167);
    bridge->adRemove(AdKind::Banner);
    ZRSystemFunction().endSession();

    using nlohmann::json;
    // The lists must agree in length and order, so an extra or repeated call fails too; the order
    // of keys inside one object does not matter. Ad kinds are traced as numbers, with Rectangle as
    // 2721 and Banner as 2720.
    const std::vector<json> expected = {
        {{"call", "showMoreGame"}},
        {{"call", "showNewsBlast"}},
        {{"call", "alert"}, {"message", "Photo saved"}},
        {{"call", "refreshDCIM"}, {"path", "/pictures/Lumora/1.jpg"}},
        {{"call", "adSetDebugMode"}, {"kind", 2721}, {"on", false}},
        {{"call", "adPreload"}, {"kind", 2720}, {"autoShow", false}},
        {{"call", "adSetLayout"}, {"code", 167}},
        {{"call", "adRemove"}, {"kind", 2720}},
        {{"call", "endSession"}},
    };
    EXPECT_EQ(platformEvents(tracePath()), expected);
}

TEST_F(PlatformBridgeTest, AlertsReachThePresenterAcrossHostChanges) {
    std::vector<std::string> shown;
    SystemFunctionManager::getInstance()->setAlertPresenter(
        [&](const std::string& m) { shown.push_back(m); });
    ZRSystemFunction().popAlertDialog("first");
    // The presenter is not set again after this change, so "second" arrives only if the manager
    // keeps it apart from the host.
    SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
    ZRSystemFunction().popAlertDialog("second");
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PlatformBridgeTest, StoragePathIsThePicturesFolder) {
    std::string pictures = _dir.path() + "Pictures/";
    engine::FileUtils::getInstance()->setPicturesPath(pictures);
    // The trailing slash is kept at this level; ZRFileUtility::getStoragePath() is the one that
    // removes it.
    EXPECT_EQ(ZRSystemFunction().getSdCardPath(), pictures);
}

TEST_F(PlatformBridgeTest, WithoutAHostCallsAreLoggedAndDoNothing) {
    SystemFunctionManager::getInstance()->setHost(nullptr);
    std::vector<std::string> errors;
    // Only errors are collected, so messages of other levels cannot upset the exact comparison
    // below. The observer refers to a local and is removed before the test ends.
    engine::setLogObserver([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    ZRSystemFunction().showMoreGame();
    // A call that returns a value must still return something without a host, here an empty
    // string.
    std::string path = ZRSystemFunction().getSdCardPath();
    ZRSystemFunction().popAlertDialog("lost");
    engine::setLogObserver(nullptr);
    EXPECT_EQ(path, "");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"from jni: SystemFunctionManager::showMoreGame() failed!",
                                        "from jni: SystemFunctionManager::getSdCardPath() failed!",
                                        "from jni: SystemFunctionManager::popAlertDialog() failed!"}));
    // The trace is open throughout, so an empty list means that no host recorded these calls.
    EXPECT_TRUE(platformEvents(tracePath()).empty());
}

}  // namespace
