#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// A full-screen group of nodes: its content size is the window size.
class Layer : public Node {
public:
    // Auto-released; null on failure.
    static Layer* create();

    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
