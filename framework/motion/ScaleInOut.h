#pragma once
#include "engine/core/Engine.h"
#include "engine/tween/Sequence.h"

// An endless breathing pulse: up to scale x the start size, back, then a rest.
class ScaleInOut : public engine::Component {
public:
    float delayTime = 2.f;
    float scale = 1.1f;
    float time = 2.f;

protected:
    void start() override;

private:
    engine::SequencePtr sequence_;
};
