#pragma once
#include "engine/core/Engine.h"
#include "round/IRoundClock.h"

class MusicController;

// The round's song position for stage decorations: the music's own clock, 0 before it plays.
class RoundClock : public engine::Component, public IRoundClock {
public:
    engine::Ref<MusicController> music;

    float GetCurrentTimePlay() override;
};
