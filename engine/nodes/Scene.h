#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

// The root of what the Director shows. Its content size is the window size.
class Scene : public Node {
public:
    // Auto-released; null on failure.
    static Scene* create();

    bool init() override;

    // The name the session trace records when the scene starts to show: the name of the
    // child added first (the game names its main layer after its class), or "" when
    // the scene is empty.
    virtual std::string getTraceName() const;

protected:
    Scene() = default;
};

}  // namespace engine
