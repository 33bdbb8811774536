#pragma once
#include "engine/core/Engine.h"

// Shakes its object's rotation now and then, with the same pause between shakes.
class ShakeRandom : public engine::Component {
public:
    float minTime = 3.f;
    float maxTime = 6.f;
    float timeShake = 1.f;
    float delay = 4.f;
    engine::Vector3 strengthRotate{0, 0, 70};

protected:
    void start() override;
    void onDestroy() override;
};
