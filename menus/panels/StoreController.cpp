/*
 * Builds one cell per ball under a container, marks the stored selection among them and mirrors
 * the diamond count. The component registers itself with the game state on awake, which is where
 * current() looks first, and start then builds the cells. Loading can run again: it destroys the
 * old cells before anything else, so a refused load leaves the store empty.
 */
#include "menus/panels/StoreController.h"

#include <string>

#include "engine/ui/graphics/Text.h"
#include "menus/panels/BallInfo.h"
#include "state/GameStatic.h"

using namespace engine;

void StoreController::awake() {
    if (GameStatic* gs = GameStatic::ins.get()) gs->storeController = this;
}

void StoreController::start() { loadBallInfo(); }

// The registered store counts only if it is set and really is a StoreController; otherwise the
// scene is searched.
StoreController* StoreController::current() {
    GameStatic* gs = GameStatic::ins.get();
    if (auto* store = gs ? dynamic_cast<StoreController*>(gs->storeController.get()) : nullptr) return store;
    return findObjectOfType<StoreController>(true);
}

// Id 12 takes look 12 % 10 = 2. The second modulo keeps a short list in range: with 7 colours, id
// 8 gives 8 % 7 = 1.
Color StoreController::colorOf(int id) const {
    if (ballsColor.empty() || id < 0) return Color::white();
    return ballsColor[static_cast<size_t>(id % kLooksCycle) % ballsColor.size()];
}

bool StoreController::listsCoverBalls() const {
    // With numBall 12 the lists need 10 pictures, 10 colours and 12 prices, because looks repeat
    // and prices do not.
    const size_t looks = static_cast<size_t>(std::min(numBall, kLooksCycle));
    bool ok = true;
    auto need = [&](size_t have, size_t want, const char* what) {
        if (have >= want) return;
        Log::error("StoreController: " + std::to_string(have) + " " + what + " for " + std::to_string(want) +
                   " balls; the store stays empty");
        ok = false;
    };
    need(ballsSprite.size(), looks, "pictures");
    need(ballsColor.size(), looks, "colours");
    need(ballsPrice.size(), static_cast<size_t>(std::max(numBall, 0)), "prices");
    return ok;
}

void StoreController::loadBallInfo() {
    for (const Ref<BallInfo>& c : cells_)
        if (BallInfo* cell = c.get()) engine::destroy(cell->gameObject());
    cells_.clear();
    if (!listsCoverBalls()) return;
    GameObject* parent = ballContainer.get();
    if (!parent || !ballStorePrefab) {
        Log::error("StoreController: no cell template or container; the store stays empty");
        return;
    }
    for (int i = 0; i < numBall; ++i) {
        BallInfo* cell = ballStorePrefab(parent);
        if (!cell) continue;
        cell->gameObject()->setName(BallInfo::kCellPrefix + std::to_string(i));
        // A ball bought earlier is owned: it shows without its price.
        const BallState state = GameStatic::isUnlockBall(i) ? BallState::UNSELECTED : BallState::LOCKED;
        cell->setInfo(i, ballsPrice[static_cast<size_t>(i)], ballsSprite[static_cast<size_t>(i % kLooksCycle)], state);
        cells_.push_back(cell);
    }
    const int selected = GameStatic::getBallSelected();
    BallInfo* chosen = nullptr;
    // Matched by id, not by position: a template that returned null adds no cell, so later cells
    // sit at lower positions than their ball numbers.
    for (const Ref<BallInfo>& c : cells_)
        if (BallInfo* cell = c.get(); cell && cell->id == selected) chosen = cell;
    if (chosen) {
        chosen->updateState(BallState::SELECTED);
    } else {
        Log::warning("StoreController: the stored ball " + std::to_string(selected) + " has no cell; none shows selected");
    }
    updateDiamondNum(GameStatic::getNumDiamond());
}

void StoreController::showSelectedBallMenu() {
    gameObject()->setActive(true);
    updateDiamondNum(GameStatic::getNumDiamond());
}

void StoreController::hideSelectedBallMenu() { gameObject()->setActive(false); }

void StoreController::updateDiamondNum(int diamonds) {
    if (ui::Text* t = diamondText.get()) t->text = std::to_string(diamonds);
}
