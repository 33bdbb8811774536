#pragma once
#include "round/stage/AnimationTrigger.h"
#include "round/chart/ITick.h"

// Fires its trigger on every beat.
class AnimationTick : public AnimationTrigger, public ITick {
public:
    void Tick(int bpm) override;
};
