/*
 * Runs two screens that share one set of stored values: the revival dialog and the result. The
 * dialog saves the round's values and counts down; its end, or a video that revives nothing,
 * closes it and calls the showGameResult() without arguments, which draws from those values.
 * Showing the result starts the star pop-ins and a delayed unlock check. Callbacks that may run
 * later hold a Ref to the panel and test it before use.
 */
#include "menus/panels/GameResult.h"

#include <algorithm>
#include <charconv>

#include "engine/tween/TweenHelpers.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/timing/DelayedAction.h"
#include "framework/widgets/ProgressBar.h"
#include "menus/RewardedAd.h"
#include "menus/panels/RatePopup.h"
#include "round/GameUtils.h"
#include "round/hud/GameSounds.h"
#include "round/hud/TimeCountDown.h"
#include "round/hud/effects/NumberRunning.h"
#include "state/GameStatic.h"

using namespace engine;

namespace {
// These helpers skip an unset reference, so a scene may leave out any of the texts or objects they
// serve.
void setText(const Ref<ui::Text>& t, const std::string& value) {
    if (ui::Text* text = t.get()) text->text = value;
}
// A song's name from the catalogue: one line, smaller, then shortened with "…".
void setSongName(const Ref<ui::Text>& t, const std::string& value) {
    ui::Text* text = t.get();
    if (!text) return;
    text->text = value;
    textfit::fitOneLine(*text);
}
void setActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

std::string GameResult::speedLabel(float speed) {
    char buf[32];
    // to_chars writes the shortest digits that read back as the same float and adds no terminator,
    // so the string is cut at `end`: speed 12 gives "1.2". On an error the number is left empty.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, speed / 10.f);
    return "Tốc độ: x" + std::string(buf, ec == std::errc() ? end : buf);
}

// ---- the result -------------------------------------------------------------------------

void GameResult::showGameResult(const std::string& name, int score, int high, int stars, float spd) {
    songName = name;
    currentScore = score;
    highScore = high;
    numStar = stars;
    speed = spd;
    setSongName(songNameText, name);
    setText(currentScoreText, std::to_string(score));
    setText(highScoreText, "Điểm cao: " + std::to_string(high));
    showStars();
    setActive(resultScreen, true);
    setText(speedText, speedLabel(spd));
    // A placeholder until updateRankText() starts the number running.
    if (NumberRunning* r = rankTextRunning.get()) r->setText("...");
    scheduleUnlockCheck();
}

void GameResult::showGameResult() {
    setSongName(songNameText, songName);
    setText(currentScoreText, std::to_string(currentScore));
    setText(highScoreText, "Điểm cao: " + std::to_string(highScore));
    showStars();
    setActive(resultScreen, true);
    setText(speedText, speedLabel(speed));
    scheduleUnlockCheck();
}

// One second after a show, either the menu checks for an unlocked song at once, because the result
// is already closed, or unlockCheckDue_ is set and hideGameResult() makes the check.
void GameResult::scheduleUnlockCheck() {
    // The menu may be gone by the time the second is up; the game state's handle says so.
    GameStatic* gs = GameStatic::ins.get();
    PortRef<MenuPort> menu = gs ? gs->mainUI : PortRef<MenuPort>();
    Ref<GameResult> self = this;
    startRoutine(DelayedAction::WaitAndRun(static_cast<float>(kUnlockCheckDelay), [self, menu] {
        // A newly unlocked song is presented once the player has closed the result, never
        // stacked over it.
        if (GameResult* r = self.get(); r && r->isShowGameResult()) {
            r->unlockCheckDue_ = true;
            return;
        }
        if (MenuPort* ui = menu.get()) ui->checkAndShowUnlockSong();
    }));
}

void GameResult::hideGameResult() {
    // Stars still waiting must not pop in, or sound, on a closed screen.
    cancelStars();
    setActive(resultScreen, false);
    if (!unlockCheckDue_) return;
    // Cleared before the call, so one due check runs once. The screen is already off by then, so
    // the song is not presented over it.
    unlockCheckDue_ = false;
    GameStatic* gs = GameStatic::ins.get();
    if (MenuPort* ui = gs ? gs->mainUI.get() : nullptr) ui->checkAndShowUnlockSong();
}

bool GameResult::isShowGameResult() const {
    // A result whose parent is inactive counts as not shown.
    GameObject* g = resultScreen.get();
    return g && g->activeInHierarchy();
}

// ---- stars ------------------------------------------------------------------------------

GameObject* GameResult::star(int k) const { return (k == 1 ? star1 : k == 2 ? star2 : star3).get(); }

// starPending_ tells which handles still wait; only those are stopped. Stars that have already
// popped in stay as they are.
void GameResult::cancelStars() {
    for (int k = 0; k < 3; ++k) {
        if (starPending_[k]) stopRoutine(starRoutines_[k]);
        starPending_[k] = false;
    }
}

int GameResult::pendingStars() const {
    return static_cast<int>(std::count(starPending_.begin(), starPending_.end(), true));
}

void GameResult::showStars() {
    // A repeated show starts from nothing: old waits are stopped and all three stars are hidden
    // before new ones are scheduled.
    cancelStars();
    for (int k = 1; k <= 3; ++k)
        if (GameObject* s = star(k)) s->setActive(false);
    for (int k = 0; k < 3; ++k) setActive(effectStar[static_cast<size_t>(k)], numStar > k);
    // Stars count from 1 and the arrays from 0. A count of 5 shows three stars; 0 or less shows
    // none.
    const int shown = std::min(numStar, 3);
    for (int k = 1; k <= shown; ++k) {
        // Scaled to nothing while still hidden, so that the pop-in grows from zero. popStar()
        // activates it.
        if (GameObject* s = star(k)) s->transform()->setLocalScale({0, 0, 1});
        starPending_[k - 1] = true;
        starRoutines_[k - 1] = startRoutine(starRoutine(k));
    }
}

Routine GameResult::starRoutine(int k) {
    // All the routines start together, and the wait grows with k: the stars come at 0.5, 1.0 and
    // 1.5 s.
    co_await WaitForSecondsRealtime{kStarGap * k};
    // The wait is over, so a later cancel must not stop this routine by its handle.
    starPending_[k - 1] = false;
    if (k == 1) showStar1();
    else if (k == 2) showStar2();
    else showStar3();
}

void GameResult::popStar(int k) {
    if (GameObject* s = star(k)) {
        s->setActive(true);
        doScale(s->transform(), 1.f, kStarPopIn);
    }
    // The sound plays even when the scene has no object for this star.
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playStarResult(k);
}

// ---- revival ----------------------------------------------------------------------------

void GameResult::showRevivalDialog(const std::string& name, int score, int high, int stars, float spd) {
    // Kept for the result that follows the dialog, which is shown without arguments.
    songName = name;
    currentScore = score;
    highScore = high;
    numStar = stars;
    speed = spd;
    setActive(revivalDialog, true);
    // A value above 0 makes update() run the bar. The count-down started below keeps its own time
    // and, when present, is what ends the dialog.
    revivalTimeLeft = static_cast<float>(totalTimeRemain);
    showTimeLeft(1.f);
    setText(dialogCurrentScoreText, "Điểm: " + std::to_string(score));
    setText(dialogHighScoreText, "Điểm cao: " + std::to_string(high));
    setActive(dialogStar1, stars > 0);
    setActive(dialogStar2, stars > 1);
    setActive(dialogStar3, stars > 2);
    Ref<GameResult> self = this;
    if (TimeCountDown* countdown = timeRemainCountDown.get())
        countdown->StartRun(totalTimeRemain, [self](bool finished) {
            if (GameResult* r = self.get()) r->OnRevivalTimeOut(finished);
        }, nullptr);
    else
        Log::warning("GameResult: no count-down in the revival dialog; the bar alone runs");
}

void GameResult::showTimeLeft(float share) {
    if (ui::Image* bar = timeImage.get()) bar->fillAmount = share;
    if (ProgressBar* bar = timeBar.get()) bar->UpdateProgressStar(share, false);
}

// Does nothing unless a dialog's time is running. With 5 of 20 seconds left the bar shows 0.25;
// the time is held at 0, so the share never turns negative.
void GameResult::update() {
    if (revivalTimeLeft <= 0) return;
    revivalTimeLeft = std::max(0.f, revivalTimeLeft - Time::deltaTime());
    showTimeLeft(revivalTimeLeft / static_cast<float>(totalTimeRemain));
    // The bar alone decides when no count-down is there to.
    if (revivalTimeLeft <= 0 && !timeRemainCountDown) OnRevivalTimeOut(true);
}

// The result follows whatever the flag says. The dialog is closed first, which also stops both
// clocks.
void GameResult::OnRevivalTimeOut(bool) {
    hideRevivalDialog();
    showGameResult();
}

void GameResult::hideRevivalDialog() {
    // Zero keeps update() from moving the bar, or from ending the dialog a second time.
    revivalTimeLeft = 0;
    if (TimeCountDown* countdown = timeRemainCountDown.get()) countdown->Stop();
    setActive(revivalDialog, false);
}

bool GameResult::isShowRevivalDialog() const {
    GameObject* g = revivalDialog.get();
    return g && g->activeInHierarchy();
}

void GameResult::showAdsRewardToRevival() {
    Ref<GameResult> self = this;
    RewardedAd::Show(
        [self] {
            GameResult* r = self.get();
            if (!r) return;
            GameStatic* gs = GameStatic::ins.get();
            // With a round in the scene, reviving means reloading it, and nothing on this panel is
            // touched.
            if (RoundPort* round = gs ? gs->gameController.get() : nullptr) return round->ReloadScene();
            // This menu plays no round of its own: the revival ends on the result, and the overlay
            // the video brought is nobody else's to end.
            Log::warning("GameResult: no round to revive in this scene; showing the result");
            if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
            r->hideRevivalDialog();
            r->showGameResult();
        },
        [self] {
            // The round behind this panel is over; only a result not yet shown comes up.
            GameResult* r = self.get();
            // Showing a result that is already up would restart its stars and schedule another
            // unlock check.
            if (!r || r->isShowGameResult()) return;
            r->hideRevivalDialog();
            r->showGameResult();
        },
        nullptr, this);
}

// ---- rank -------------------------------------------------------------------------------

void GameResult::updateRankText(int newRank, int prev, int total) {
    // Stored even when there is no number to run. Otherwise the text runs from the previous rank
    // to the new one in half a second, followed by "/" and the total.
    rank = newRank;
    previousRank = prev;
    totalRank = total;
    NumberRunning* runner = rankTextRunning.get();
    if (!runner) return;
    runner->setSuffic("/" + GameUtils::FormatNumber(total));
    Ref<GameResult> self = this;
    runner->startRun(prev, newRank, kRankRun, [self] {
        if (GameResult* r = self.get()) r->OnRankRunFinished();
    });
}

void GameResult::OnRankRunFinished() {
    if (numStar <= 1) return;
    GameStatic* gs = GameStatic::ins.get();
    // The handle is held under another type; when it is empty or no RatePopup, the cast gives null
    // and no prompt comes.
    if (auto* prompt = gs ? dynamic_cast<RatePopup*>(gs->ratePopup.get()) : nullptr) prompt->RandomShow();
}

void GameResult::onDestroy() { cancelStars(); }
