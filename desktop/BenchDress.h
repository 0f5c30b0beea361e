#pragma once

namespace engine {
class Scene;
}

// The dress-up scene for `lumora --bench scenes`, as the player meets it after make-up:
// the play state holds a make-up photo of the window's size, taken the way the make-up
// scene takes it, before the scene is built. Null when the scene cannot be built.
engine::Scene* dressBenchScene();
