#pragma once
#include "engine/core/Engine.h"

// A constant spin about the local forward axis: one turn per timePerLoop seconds.
class RotationLoop : public engine::Component {
public:
    float timePerLoop = 10.f;

    static constexpr int kLoops = 10000;

protected:
    void start() override;
};
