#pragma once

#include "nodes/Layer.h"

// The intro layer the first scene holds. For now it shows the background colour only.
class Loading : public engine::Layer {
public:
    // Despite its name, returns the layer; the caller wraps it in a scene. Null on failure.
    static Loading* scene();

    virtual bool initScene();
};
