#pragma once
#include "round/AnimationTrigger.h"
#include "round/ITick.h"

// Fires its trigger on every beat.
class AnimationTick : public AnimationTrigger, public ITick {
public:
    void Tick(int bpm) override;
};
