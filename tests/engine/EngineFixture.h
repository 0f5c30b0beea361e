#pragma once

#include <gtest/gtest.h>

#include "GLTestEnvironment.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"

// A running engine on the shared headless view: the Director on the fixed 1/60 s
// clock with a fresh, empty scene running. Frames are made with frames() or seconds().
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        engine::init(GLTestEnvironment::view());
        engine::Director* director = engine::Director::getInstance();
        director->setFixedTimeStep(kStep);
        _scene = engine::Scene::create();
        director->replaceScene(_scene);
        engine::AutoreleasePool::instance().drain();
    }

    // Before the fixture's members (its folders) go, so nothing is written after them.
    void TearDown() override { engine::shutdown(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop();
    }
    // Frames for `seconds` of game time (rounded to whole frames).
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

    engine::Scene* scene() const { return _scene; }

private:
    engine::Scene* _scene = nullptr;
};
