/*
 * Holds the one SceneServices object, built when instance() is first called.
 */
#include "engine/nodes/SceneHost.h"

namespace engine {

SceneServices& SceneServices::instance() {
    static SceneServices services;
    return services;
}

}  // namespace engine
