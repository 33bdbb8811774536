/*
 * Draws a store cell and handles its tap. setInfo() must fill `id` and `price` first, because
 * selectBall() works from them. Ownership, selection and diamonds live in GameStatic; cells find
 * each other by object name, so a tap can update both the cell left and the cell chosen.
 */
#include "menus/panels/BallInfo.h"

#include <string>

#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "menus/MenuToast.h"
#include "menus/panels/StoreController.h"
#include "round/hud/GameSounds.h"
#include "state/GameStatic.h"

using namespace engine;

BallInfo* BallInfo::findCell(int n) {
    const std::string name = kCellPrefix + std::to_string(n);
    for (BallInfo* cell : findObjectsOfType<BallInfo>())
        if (cell->gameObject()->name() == name) return cell;
    return nullptr;
}

void BallInfo::setInfo(int ballId, int ballPrice, std::shared_ptr<Sprite> picture, BallState state) {
    price = ballPrice;
    id = ballId;
    if (ui::Image* image = img.get()) {
        image->sprite = std::move(picture);
        if (StoreController* store = StoreController::current()) image->color = store->colorOf(ballId);
    }
    state_ = state;
    // A locked ball with price 0 looks owned, with no price or label, though state_ stays LOCKED.
    // At price 50 it shows the lock look, "Locked" and "50".
    const bool showsPrice = state == BallState::LOCKED && price != 0;
    showLook(showsPrice || state != BallState::LOCKED ? state : BallState::UNSELECTED);
    if (!showsPrice) {
        if (ui::Text* t = selectedText.get()) t->text = state == BallState::SELECTED ? kSelected : "";
        if (GameObject* p = priceObj.get()) p->setActive(false);
        return;
    }
    if (ui::Text* t = priceText.get()) t->text = std::to_string(price);
    if (ui::Text* t = selectedText.get()) t->text = kLocked;
    if (GameObject* p = priceObj.get()) p->setActive(true);
}

void BallInfo::showLook(BallState look) {
    // The enum's values are the indices into `looks`, so their order must match.
    for (int k = 0; k < 3; ++k)
        if (GameObject* g = looks[static_cast<size_t>(k)].get()) g->setActive(k == static_cast<int>(look));
}

void BallInfo::updateState(BallState state) {
    state_ = state;
    showLook(state);
    if (ui::Text* t = selectedText.get())
        t->text = state == BallState::LOCKED ? kLocked : state == BallState::SELECTED ? kSelected : "";
    if (GameObject* p = priceObj.get()) p->setActive(state == BallState::LOCKED);
}

void BallInfo::selectBall() {
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playButtonClick();
    const int previous = GameStatic::getBallSelected();
    if (previous == id) return;
    // Found before any payment, so a missing cell costs no diamonds and leaves the selection
    // alone.
    BallInfo* cell = findCell(id);
    if (!cell) {
        Log::warning("BallInfo: no cell " + std::string(kCellPrefix) + std::to_string(id) + " in the scene");
        return;
    }
    if (!GameStatic::isUnlockBall(id)) {
        // A balance equal to the price is enough: 50 diamonds buy a ball of 50 and leave 0, while
        // 49 only bring the toast. A price of 0 passes with any balance from 0 up.
        if (GameStatic::getNumDiamond() < cell->price) {
            Log::info("Not enough diamond!");
            MenuToast::show(kNotEnoughToast);
            return;
        }
        // Owned first, paid second: an end in between gives the ball away rather than the diamonds.
        GameStatic::unLockBall(id);
        const int left = GameStatic::addDiamond(-cell->price);
        if (StoreController* store = StoreController::current()) store->updateDiamondNum(left);
    }
    // `previous` was read before the save below, which replaces the stored selection.
    if (BallInfo* old = findCell(previous)) old->updateState(BallState::UNSELECTED);
    GameStatic::saveBallSelected(id);
    cell->updateState(BallState::SELECTED);
}
