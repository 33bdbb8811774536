#pragma once
#include "engine/core/Engine.h"

// Endless horizontal sway of a scene object around x = 0 (world), x = range * cos((t + phase) * speed).
class MovingLoop : public engine::Component {
public:
    float range = 3.f;
    float speed = 2.f;
    float currentOffset = 0;
    float phase = 0;
    engine::Vector3 nextPosition{0, 0, 0};

    // The sway's x at game time t.
    float offsetAt(float t) const;

protected:
    void onEnable() override;
    void update() override;
};
