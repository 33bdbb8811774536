// The round's judging: the trigger lines, a hit's rating, the score and the accuracy.
#include "round/GameController.h"

#include <cmath>

#include "engine/io/Resources.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/effects/HoveringText.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "state/GameStatic.h"

using engine::Log;

// ---- judging and scoring ----------------------------------------------------------------

bool GameController::isTriggerEnterTop(const BoxBase& box) const {
    // The lines stay put while boxes come down, so a box has entered once its height is at or
    // below the line. A missing line reports no entry.
    return topTransform && topTransform->localPosition().y >= box.worldY();
}
bool GameController::isTriggerEnterBottom1(const BoxBase& box) const {
    return bottom1Transform && bottom1Transform->localPosition().y >= box.worldY();
}
bool GameController::isTriggerExitBottom1(const BoxBase& box) const {
    // The box has left only when it is a full body length below: with the line at -5 and sizeY 3,
    // from height -8 downward.
    return bottom1Transform && bottom1Transform->localPosition().y - box.worldY() >= box.sizeY;
}
bool GameController::isTriggerPerfect(BoxBase& box) {
    // More than a query: each positive answer also reports the box to onBoxReachLine, which
    // ignores repeats.
    if (tapLineY() >= box.worldY()) {
        onBoxReachLine(box);
        return true;
    }
    return false;
}

HitRating GameController::ratingForDistance(float d) {
    // Early and late hits are rated alike. The limits are inclusive and tested from the tightest
    // outward, so they must stay in ascending order.
    const float a = std::fabs(d);
    if (a <= PERFECT_DISTANCE) return HitRating::PERFECT;
    if (a <= GOOD_DISTANCE) return HitRating::GOOD;
    if (a <= COOL_DISTANCE) return HitRating::COOL;
    return HitRating::BAD;
}

HitRating GameController::getHitRating(const BoxBase& box) const { return ratingForDistance(box.worldY() - tapLineY()); }

HitRating GameController::PlayBoxTouchedEffectText(BoxBase& box) {
    const HitRating rating = getHitRating(box);
    // Updated before the text and before GetScoreTouchedBonus reads it. The first perfect hit
    // makes the combo 1 with no suffix, the second shows " x2", and any other rating sets it to 0.
    perfectCombo = rating == HitRating::PERFECT ? perfectCombo + 1 : 0;
    const std::string suffix = perfectCombo >= 2 ? " x" + std::to_string(perfectCombo) : std::string();
    // The stage's own judgement widget when it brings one, else the HUD's.
    MapData* s = stage();
    engine::GameObject* widget = s ? s->textScoreBonusEffect.get() : nullptr;
    if (auto* effect = widget ? widget->getComponent<TextScoreBonusEffect>() : nullptr)
        effect->PlayEffectByState(rating, suffix);
    else if (IRoundHud* h = hud())
        h->PlayEffectByState(rating, suffix);
    return rating;
}

int GameController::GetScoreTouchedBonus(HitRating rating) const {
    switch (rating) {
        // Grows with the streak, counting the present hit: 3 for the first perfect, 4 for the
        // second. This holds only if PlayBoxTouchedEffectText has run first.
        case HitRating::PERFECT: return perfectCombo + 2;
        case HitRating::GOOD: return SCORE_TOUCHED_GOOD;
        case HitRating::COOL: return SCORE_TOUCHED_COOL;
        case HitRating::BAD: return 0;
    }
    return 0;
}

void GameController::TruePressButton(bool isOpponentHit) {
    if (MusicController* music = musicController.get())
        if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 1);
    if (!isOpponentHit) svc().haptic(RoundServices::Haptic::Light);
    // A hit postpones the idle focus swap in update by a full interval.
    focusTimer = 0;
}

void GameController::MissNote(int count) {
    // Accuracy loses one judged box whatever the count; the count only sets how much health is
    // taken.
    ++missCount;
    perfectCombo = 0;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
    // Last: the decrease may end the round.
    if (!notDie)
        if (HealthBar* hb = healthBar.get()) hb->Decrease(count);
}

void GameController::playAddScoreText(BoxBase& box, int amount) {
    engine::GameObject* obj = boxNumPool.get();
    if (!obj) {
        engine::Resources& res = engine::Resources::current();
        // A missing template costs only the floating number: the method returns before touching
        // the box.
        if (boxNumTxtPrefab.empty() || !res.hasPrefab(boxNumTxtPrefab)) {
            Log::warning("GameController: no score text template \"" + boxNumTxtPrefab + "\"");
            return;
        }
        obj = res.instantiate(boxNumTxtPrefab);
        if (!obj) return;
        GameStatic* state = GameStatic::ins.get();
        // New texts are placed under the shared score area if there is one; recycled ones keep the
        // parent they were given here.
        if (engine::Transform* area = state ? state->boxScoreArea.get() : nullptr)
            obj->transform()->setParent(area, false);
        boxNumPool.add(obj);
    }
    auto* hovering = obj->getComponent<HoveringText>();
    if (hovering) hovering->setCamera(mainCamera.get());
    obj->setActive(true);
    if (hovering) {
        hovering->setTarget(box.transform(), box.sizeY);
        if (engine::ui::Text* text = hovering->guiText.get()) text->text = "+" + std::to_string(amount);
    }
    box.scoreText = obj;
}

void GameController::updateScore(int s) {
    score = s;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
}

int64_t GameController::GetAccuracyHundredths() const {
    // Judged player boxes, not passed ones: a miss is counted before its box leaves the screen,
    // and opponent boxes are never the player's to miss.
    const int64_t judged = int64_t{hitCount} + missCount;
    // Before the first judged box the accuracy reads 100 percent, which also avoids a division by
    // zero.
    if (judged == 0) return 10000;
    // Widened to 64 bits before multiplying, as a 32-bit product would overflow above 214748 hits.
    // The division truncates: 2 hits out of 3 give 6666, shown as 66.66.
    return int64_t{hitCount} * 10000 / judged;
}

void GameController::countHit() {
    ++hitCount;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
}

void GameController::countBoxPass() {
    // Counts boxes that went by and plays no part in the accuracy.
    ++totalBoxPassed;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
}

float GameController::GetAccuracy() const { return static_cast<float>(GetAccuracyHundredths()) / 100.f; }

std::string GameController::accuracyText(int64_t hundredths) {
    const bool negative = hundredths < 0;
    // The sign is removed first because the remainder of a negative number is negative and would
    // spoil the digit characters below.
    const int64_t a = negative ? -hundredths : hundredths;
    std::string out = (negative ? "-" : "") + std::to_string(a / 100);
    const int64_t frac = a % 100;
    if (frac != 0) {
        out += '.';
        // The tenths digit is written even when it is zero, the hundredths digit only when it is
        // not: 9905 gives "99.05", 9950 gives "99.5" and 10000 gives "100".
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10) out += static_cast<char>('0' + frac % 10);
    }
    return out;
}

std::string GameController::GetAccuracyText() const { return accuracyText(GetAccuracyHundredths()); }
