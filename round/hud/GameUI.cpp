/*
 * Runs the round's HUD: it writes the score line, drives the count-down, shows the pause and
 * replay screens and passes button taps on. Taps reach the round through controller(), and a
 * warning is logged when there is none. The count-down is a single routine held in countDown_, so
 * starting, pausing and destroying all go through that handle. Revival is guarded by two flags:
 * revivalPending_ while a video is asked for, and revivalAnswered_ once an answer has been acted
 * on. Nothing here clears the second, so one GameUI accepts one revival answer.
 */
#include "round/hud/GameUI.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>

#include "engine/ui/graphics/Text.h"
#include "framework/sound/AudioManager2.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/catalogue/StringUtils.h"

using engine::GameObject;
using engine::Log;

namespace {

enum Outcome { kSuccess, kFail, kSkip };

}  // namespace

std::string GameUI::AccuracyText(float accuracy) {
    // A value such as NaN would otherwise print as a word in the score line.
    if (!std::isfinite(accuracy)) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, accuracy);
    return std::string(buf, r.ptr);
}

std::string GameUI::ScoreInfoText(std::string_view singer, std::string_view songName, int totalScore, int missCount,
                                  float accuracy) {
    std::string out;
    WriteScoreInfo(out, singer, songName, totalScore, missCount, accuracy);
    return out;
}

void GameUI::WriteScoreInfo(std::string& out, std::string_view singer, std::string_view songName, int totalScore,
                            int missCount, float accuracy) {
    // Put together piece by piece: a name with braces in it is text, not a format.
    out.clear();
    out.reserve(singer.size() + songName.size() + 64);
    out.append(singer).append(" | ").append(songName);
    out.append("\n Score:").append(StringUtils::getNumberDot(totalScore));
    // Sixteen bytes hold any int: the longest, -2147483648, takes 11.
    char buf[16];
    const auto misses = std::to_chars(buf, buf + sizeof buf, missCount);
    out.append(" | Misses:").append(buf, misses.ptr);
    out.append(" | Accuracy:").append(AccuracyText(accuracy)).append("%");
}

IRoundHudController* GameUI::controller() const {
    // The handle set on this component wins over the game state's. The cast gives null when the
    // state's controller lacks the HUD interface, which callers treat as no round.
    if (auto* c = gameController.get()) return c;
    if (auto* gs = GameStatic::ins.get())
        if (auto* port = gs->gameController.get()) return dynamic_cast<IRoundHudController*>(port);
    return nullptr;
}

void GameUI::play(const std::string& sound) {
    if (playSound) {
        playSound(sound);
        return;
    }
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(sound, "");
}

void GameUI::UpdateScoreInfo() {
    auto* label = textInfo.get();
    if (!label) return;
    int runScore = 0;
    std::string_view singer, name;  // views into the current song, which outlives this call
    if (auto* level = LevelController::ins.get()) {
        runScore = level->currentScore;
        if (Song* song = level->GetCurrentSong()) {
            singer = song->singer;
            name = song->songName;
        }
    }
    int score = 0, misses = 0;
    float accuracy = 0.f;
    if (auto* c = controller()) {
        // The level controller's values are the fallback; the round's own song and starting score
        // replace them where it has them.
        if (const auto before = c->runScoreBeforeRound()) runScore = *before;
        if (const Song* song = c->roundSong()) {
            singer = song->singer;
            name = song->songName;
        }
        score = c->getScore();
        misses = c->getMissCount();
        accuracy = c->GetAccuracy();
    }
    // Added in 64 bits and then clamped, so a sum such as 2147483000 + 1000 shows as 2147483647
    // instead of wrapping.
    long long total = static_cast<long long>(runScore) + score;
    total = std::clamp<long long>(total, INT32_MIN, INT32_MAX);
    WriteScoreInfo(scoreText_, singer, name, static_cast<int>(total), misses, accuracy);
    if (label->text != scoreText_) label->text.assign(scoreText_);
}

void GameUI::StartGameCount() {
    // A count-down that is still running (a resume during the count) is replaced, so its
    // sounds never double.
    stopRoutine(countDown_);
    countDown_ = startRoutine(StartCountDownCor());
}

void GameUI::StopGameCount() {
    stopRoutine(countDown_);
    countDown_.reset();
    // Pictures are hidden one by one too: the next count shows the panel half a second before its
    // first step, and a leftover picture would show with it.
    for (auto& g : listCountDown)
        if (auto* go = g.get()) go->setActive(false);
    if (auto* panel = gStartGameCountDown.get()) panel->setActive(false);
}

engine::Routine GameUI::StartCountDownCor() {
    if (auto* panel = gStartGameCountDown.get()) panel->setActive(true);
    int step = 4;
    while (true) {
        // The wait comes first, so steps 4 to 0 fall at 0.5, 1.0, 1.5, 2.0 and 2.5 seconds. The
        // panel is hidden right after step 0.
        engine::WaitForSeconds wait{kCountDownStep};
        co_await wait;
        ShowCountDownStep(step);
        --step;
        if (step < 0) break;
    }
    if (auto* panel = gStartGameCountDown.get()) panel->setActive(false);
}

void GameUI::ShowCountDownStep(int step) {
    // Step 4 shows element 3 with sound intro1, and step 1 shows element 0 with intro4. Step 0
    // matches no element, so it clears the pictures and plays intro5.
    for (int k = 0; k < static_cast<int>(listCountDown.size()); ++k)
        if (auto* go = listCountDown[k].get()) go->setActive(step == k + 1);
    play("intro" + std::to_string(5 - step));
}

void GameUI::ShowReplayScreen() {
    if (auto* screen = gReplayScreen.get()) screen->setActive(true);
}

void GameUI::HideReplayScreen() {
    if (auto* screen = gReplayScreen.get()) screen->setActive(false);
}

void GameUI::ShowPauseScreen(bool shown) {
    if (shown) StopGameCount();
    if (auto* screen = gPauseScreen.get()) screen->setActive(shown);
}

void GameUI::PlayEffectByState(HitRating rating, const std::string& suffix) {
    if (auto* effect = judgementEffect.get()) effect->PlayEffectByState(static_cast<int>(rating), suffix);
}

void GameUI::OnPauseButtonClick(GameObject* pauseScreen) {
    auto* c = controller();
    if (!c) {
        Log::warning("GameUI: pause pressed with no round to pause");
        return;
    }
    c->PauseGame();
    // The screen shows only when the round took the pause (not after it has ended).
    if (c->isPaused()) {
        StopGameCount();
        if (pauseScreen) pauseScreen->setActive(true);
    }
}

void GameUI::OnPauseScreenPlayButtonClick(GameObject* pauseScreen) {
    if (pauseScreen) pauseScreen->setActive(false);
    if (auto* c = controller()) c->ResumeGame();
    else Log::warning("GameUI: resume pressed with no round to resume");
}

void GameUI::OnPauseScreenExitButtonClick() {
    if (auto* c = controller()) c->GoToHome();
    else Log::warning("GameUI: exit pressed with no round to leave");
}

void GameUI::ShowAdsRewardToRevival() {
    if (revivalAnswered_) {
        Log::info("GameUI: this round's revival was already answered");
        return;
    }
    if (revivalPending_) {
        Log::info("GameUI: a revival video was already asked for");
        return;
    }
    if (!showRewardedAd) {
        // The controller owns the request and its accounting; the HUD only passes the tap on.
        if (auto* c = controller()) {
            // Set before the call, so another tap on revive or a later give up does nothing more.
            // revivalPending_ stays false on this path.
            revivalAnswered_ = true;
            c->RequestRevival();
        } else {
            Log::warning("GameUI: revival asked with no round");
        }
        return;
    }
    // Raised before the request, because an answer may come during the call itself; raised
    // afterwards, it would undo the clearing in onRevival and block give up for good.
    revivalPending_ = true;
    // Weak handles: an answer that comes after this screen is gone reaches nothing.
    engine::Ref<GameUI> self(this);
    showRewardedAd([self] { if (auto* ui = self.get()) ui->onRevival(kSuccess); },
                   [self] { if (auto* ui = self.get()) ui->onRevival(kFail); },
                   [self] { if (auto* ui = self.get()) ui->onRevival(kSkip); });
}

void GameUI::OnReplayScreenGiveUpClick() {
    if (revivalPending_) {
        Log::info("GameUI: give up ignored while the revival video is asked for");
        return;
    }
    onRevival(kSkip);
}

void GameUI::OnGameOverReplayClick() {
    if (auto* c = controller()) c->ReloadScene();
    else Log::warning("GameUI: replay pressed with no round to replay");
}

void GameUI::onRevival(int outcome) {
    revivalPending_ = false;
    // One answer per round: a late failure after a success must not end the round or add the
    // score a second time.
    if (revivalAnswered_) {
        Log::info("GameUI: a second revival answer ignored");
        return;
    }
    revivalAnswered_ = true;
    auto* c = controller();
    if (outcome == kSuccess) {
        // The round's score is added before the reload, while the controller still holds it. With
        // no round, 0 is added.
        if (auto* level = LevelController::ins.get()) level->AddScore(c ? c->getScore() : 0);
        if (c) c->ReloadScene();
        else Log::warning("GameUI: revived with no round to reload");
    } else {
        // A failed and a skipped video end the round alike.
        if (c) c->gameOver();
        else Log::warning("GameUI: revival refused with no round to end");
    }
}

// Otherwise the routine could resume on a component that is gone.
void GameUI::onDestroy() { stopRoutine(countDown_); }
