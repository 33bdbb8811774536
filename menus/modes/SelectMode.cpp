/*
 * Steps through three difficulties in a circle and shows the object whose index matches the
 * current one. The choice stays in this component until other code reads it.
 */
#include "menus/modes/SelectMode.h"

#include "ads/AdsManager.h"
#include "state/LevelController.h"

void SelectMode::start() {
    if (LevelController* run = LevelController::ins.get()) currentDifficultMode = run->gameDifficultMode;
    updateModeView();
}

void SelectMode::NextMode() { step(1); }

// Two steps forward in a circle of three equal one back, without a negative remainder: 0 becomes
// 2, and 2 becomes 4 % 3 = 1.
void SelectMode::PreviousMode() { step(2); }

void SelectMode::step(int by) {
    currentDifficultMode = static_cast<DifficultMode>((static_cast<int>(currentDifficultMode) + by) % 3);
    updateModeView();
    if (AdsManager* ads = AdsManager::ins.get()) ads->ShowAdsAndLoading(false, nullptr, nullptr);
}

void SelectMode::updateModeView() {
    const int current = static_cast<int>(currentDifficultMode);
    for (size_t i = 0; i < listDifficultMode.size(); ++i)
        if (engine::GameObject* go = listDifficultMode[i].get()) go->setActive(static_cast<int>(i) == current);
}
