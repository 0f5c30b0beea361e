#pragma once

#include <functional>
#include <vector>

// The scene changes a play-through makes, shared by the benchmarks that walk the game.
struct SceneChange {
    const char* to;
    // The player's move in the running scene; the change may start frames later.
    std::function<void()> move;
};

// Every change the game makes, each from the scene the one before led to: a play-through
// with its back and reset moves, then the title reached from every scene. It starts on
// the title.
std::vector<SceneChange> gameSceneChanges();

// Launches the game on a benchmark view and in a data folder of its own, runs `play`, and
// takes the game down again; false when any of it failed.
bool playLaunchedGame(const std::function<bool()>& play);
