#pragma once
#include <string>

#include "round/HitRating.h"

// What the round controller asks of its HUD: the visual count-down, the score line, the replay
// screen after the lose animations (hidden again at the final game over), and the judgement text
// of a hit.
class IRoundHud {
public:
    virtual ~IRoundHud() = default;
    virtual void StartGameCount() = 0;
    virtual void UpdateScoreInfo() = 0;
    virtual void ShowReplayScreen() = 0;
    // The round is over for good: the replay screen gives way to the game-over screen.
    virtual void HideReplayScreen() = 0;
    // The pause screen for a pause that did not come from the HUD's own button (the application
    // lost focus), hidden again when the round resumes.
    virtual void ShowPauseScreen(bool shown) = 0;
    virtual void PlayEffectByState(HitRating rating, const std::string& suffix) = 0;
};
