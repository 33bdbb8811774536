#pragma once
#include "round/chart/ITick.h"
#include "round/stage/AnimationTrigger.h"

// Fires its trigger on every beat.
class AnimationTick : public AnimationTrigger, public ITick {
public:
    void Tick(int bpm) override;
};
