/*
 * Drives scene changes through ControlManager and the shortcuts of MyAdManager, then compares the
 * outcome with what the engine reports. Two sources serve as evidence: the trace name of the
 * director's running scene, and a JSON-lines trace file that the fixture opens for the test and
 * reads back on demand. Time moves only as the tests step frames or seconds, so the length of a
 * fade can be checked to the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Utils/ControlManager.h"
#include "Utils/MyAdManager.h"
#include "engine/EngineFixture.h"
#include "engine/TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "platform/DesktopHost.h"
#include "platform/SystemFunctionManager.h"

namespace {

using nlohmann::json;

// The running engine with a trace of its own: scene and platform lines, without "t".
class NavigationTest : public EngineTest {
protected:
    void SetUp() override {
        // The trace is opened after the base set-up, so lines written before that are not in this
        // file. A fatal failure here makes GoogleTest skip the test body.
        EngineTest::SetUp();
        SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
        ASSERT_TRUE(engine::Trace::instance().open(_dir.path() + "trace.jsonl"));
    }
    void TearDown() override {
        // Closed while _dir still exists, because members are destroyed only after TearDown has
        // run.
        engine::Trace::instance().close();
        EngineTest::TearDown();
    }

    // Reads the whole file anew, so a later call returns the earlier lines of the test again. What
    // is left of an entry is its payload: a scene line comes back as {"name": "Home"} and can be
    // compared whole. A line that is not valid JSON throws and fails the test.
    std::vector<json> traced(const std::string& event) const {
        std::vector<json> lines;
        std::istringstream in(readTextFile(_dir.path() + "trace.jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            json entry = json::parse(line);
            if (entry["event"] != event) continue;
            entry.erase("t");
            entry.erase("event");
            lines.push_back(entry);
        }
        return lines;
    }

    static std::string runningName() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // With no scene running, a name comparison fails with readable text instead of
        // dereferencing null.
        return running ? running->getTraceName() : std::string("(none)");
    }

    TempDir _dir;
};

TEST_F(NavigationTest, EachTransitionFadesForOneSecondToItsScene) {
    struct Case {
        const char* scene;
        std::function<void()> go;
    };
    ControlManager* control = ControlManager::getInstance();
    const std::vector<Case> cases = {
        {"Home", [=] { control->goHome(); }},        {"Select", [=] { control->goSelect(); }},
        {"Spa", [=] { control->goSpa(); }},          {"Make", [=] { control->goMake(); }},
        {"Dress", [=] { control->goDress(); }},      {"ShowModel", [=] { control->goShow(); }},
        {"AlbumScene", [=] { control->goAlbum(); }},
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        c.go();
        EXPECT_TRUE(director->isInTransition());
        // Frames last 1/60 s: 59 of them make 0.983 s and the two below bring it to 1.017 s, so
        // the fade has to end around the one-second mark.
        frames(59);
        EXPECT_TRUE(director->isInTransition()) << "still fading just before 1.0 s";
        frames(2);
        EXPECT_FALSE(director->isInTransition());
        EXPECT_EQ(runningName(), c.scene);
    }
    std::vector<json> expected;
    for (const Case& c : cases) expected.push_back({{"name", c.scene}});
    // Comparing the full list also proves the order and that no transition traced a scene twice.
    EXPECT_EQ(traced("scene"), expected);
}

TEST_F(NavigationTest, ReturnToSelectDoesNothing) {
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    ControlManager::getInstance()->rtnSelect();
    // The flag is set as soon as a transition is requested, as the test above relies on, so no
    // frame has to run first.
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name.
TEST(NavigationFirstScene, HomeWithNothingRunningShowsAtOnce) {
    // Every test starts on a shut-down engine, so no scene has run yet.
    engine::init(GLTestEnvironment::view());
    engine::Director* director = engine::Director::getInstance();
    ASSERT_EQ(director->getRunningScene(), nullptr);
    ControlManager::getInstance()->goHome();
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    // No frame has been stepped, so the first scene must be running when goHome returns.
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(running->getTraceName(), "Home");
}

TEST_F(NavigationTest, AdvertisingKeepsBannersOffAndOffersShortcuts) {
    std::vector<std::string> logged;
    engine::setLogObserver([&](engine::LogLevel, const std::string& m) { logged.push_back(m); });
    MyAdManager* ads = MyAdManager::getInstance();
    ads->initAd();
    ads->showBannerAd();
    ads->removeBannerAd();
    // The observer holds a reference to the local vector and must be gone before the test returns.
    engine::setLogObserver(nullptr);
    const std::vector<json> expected = {
        {{"call", "adSetDebugMode"}, {"kind", 2720}, {"on", false}},
        {{"call", "adSetDebugMode"}, {"kind", 2721}, {"on", false}},
        {{"call", "adPreload"}, {"kind", 2720}, {"autoShow", false}},
        {{"call", "adPreload"}, {"kind", 2721}, {"autoShow", false}},
        {{"call", "adSetLayout"}, {"code", 167}},
        {{"call", "adRemove"}, {"kind", 2720}},
        {{"call", "adRemove"}, {"kind", 2720}},
    };
    // The list must match in full and in order, so an extra platform call fails the test just as a
    // missing one does.
    EXPECT_EQ(traced("platform"), expected);
    EXPECT_NE(std::find(logged.begin(), logged.end(), " =======  removeAds"), logged.end());

    struct Case {
        const char* scene;
        void (MyAdManager::*go)();
    };
    const Case shortcuts[] = {{"Select", &MyAdManager::firstShowAd},
                              {"ShowModel", &MyAdManager::lastShowAd},
                              {"Home", &MyAdManager::backHome}};
    for (const Case& c : shortcuts) {
        (ads->*c.go)();
        // Longer than the one-second fade, so the next shortcut starts from a settled scene.
        seconds(1.1);
        EXPECT_EQ(runningName(), c.scene);
    }
}

}  // namespace
