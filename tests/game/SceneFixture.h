#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Utils/UserManager.h"
#include "Utils/ZRVisibleRect.h"
#include "engine/EngineFixture.h"
#include "engine/TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Trace.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "platform/DesktopHost.h"
#include "platform/SystemFunctionManager.h"

// The desktop host with a catalogue of more games, as a phone's host has.
class CatalogueHost : public DesktopHost {
public:
    bool hasMoreGames() const override { return true; }
};

// The running engine with the generated pictures and sounds on the search paths, the
// 640 x 960 design area, a fresh writable folder (settings start empty) and a trace of
// its own. Input goes in as the window would deliver it, in world points.
class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(LUMORA_ASSETS);
        files->setSearchPaths({"sd/", "data/", "soundbg/", "soundui/", "soundmake/", "soundspa/", "sound2/"});
        files->setWritablePath(_dir.path());
        engine::UserDefault::getInstance()->reload();
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(1.f);
        engine::AudioEngine::getInstance()->setEffectsVolume(1.f);
        ZRVisibleRect::setupVisibleRect(engine::Size(640.f, 960.f), engine::Size(640.f, 960.f));
        // Every scene test starts with the first princess; a test may choose another.
        UserManager::getInstance()->setModelid(1);
        SystemFunctionManager::getInstance()->setHost(std::make_unique<DesktopHost>());
        ASSERT_TRUE(engine::Trace::instance().open(tracePath()));
    }

    // Shows `layer` in a scene of its own at once (no fade).
    template <class T>
    T* show(T* layer) {
        engine::Scene* holder = engine::Scene::create();
        holder->addChild(layer);
        engine::Director::getInstance()->replaceScene(holder);
        return layer;
    }

    void down(float x, float y) {
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Began, engine::Vec2(x, y));
    }
    void move(float x, float y) {
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Moved, engine::Vec2(x, y));
    }
    void up(float x, float y) {
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Ended, engine::Vec2(x, y));
    }
    void cancel(float x, float y) {
        engine::Director::getInstance()->injectTouch(engine::TouchPhase::Cancelled, engine::Vec2(x, y));
    }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    void tap(const engine::Vec2& p) { tap(p.x, p.y); }
    void key(int code) {
        engine::Director::getInstance()->injectKey(code, true);
        engine::Director::getInstance()->injectKey(code, false);
    }

    std::string tracePath() const { return _dir.path() + "trace.jsonl"; }
    // The trace lines of `event`, without "t" and "event".
    std::vector<nlohmann::json> traced(const std::string& event) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(readTextFile(tracePath()));
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json entry = nlohmann::json::parse(line);
            if (entry["event"] != event) continue;
            entry.erase("t");
            entry.erase("event");
            lines.push_back(entry);
        }
        return lines;
    }
    // The file names of the sound effects played so far.
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> files;
        for (const auto& entry : traced("sound")) files.push_back(entry["file"]);
        return files;
    }

    static std::string runningName() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running ? running->getTraceName() : std::string("(none)");
    }

    TempDir _dir;
};
