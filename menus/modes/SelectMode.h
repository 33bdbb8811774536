#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "state/DifficultMode.h"

// The difficulty picker of the mode screen and of every song row: one object per difficulty
// (easy, normal, hard), only the current one shown. It starts on the run's difficulty and stores
// nothing; a start copies its value into the level controller. Every step asks the
// advertisement manager for a gated interstitial, as the menus' other buttons do.
class SelectMode : public engine::Component {
public:
    DifficultMode currentDifficultMode = DifficultMode::normal;
    std::vector<engine::Ref<engine::GameObject>> listDifficultMode;

    void NextMode();
    void PreviousMode();
    void updateModeView();

protected:
    void start() override;

private:
    void step(int by);
};
