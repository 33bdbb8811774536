#pragma once
#include <string>

#include "round/HitRating.h"

// What the round controller asks of its HUD: the visual count-down, the score line, the replay
// screen after the lose animations, and the judgement text of a hit.
class IRoundHud {
public:
    virtual ~IRoundHud() = default;
    virtual void StartGameCount() = 0;
    virtual void UpdateScoreInfo() = 0;
    virtual void ShowReplayScreen() = 0;
    virtual void PlayEffectByState(HitRating rating, const std::string& suffix) = 0;
};
