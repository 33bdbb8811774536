/*
 * Runs the mode screen, from a button tap to the change of scene. Free play and story mode share
 * one path: beginLoading locks the screen, a routine waits kStartDelay and copies the picked
 * difficulty, gate asks for an interstitial if one is due, and load changes the scene. A tried
 * week joins that path once its video is rewarded. isLoading guards the time from the tap on,
 * while loadAsked_ guards the load itself.
 */
#include "menus/modes/ModeSelectController.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/sound/AudioManager2.h"
#include "framework/toast/ToastManager.h"
#include "menus/InterstitialGate.h"
#include "menus/modes/SelectMode.h"
#include "menus/modes/WeekSelect.h"
#include "state/LevelController.h"

using namespace engine;

namespace {
AudioManager2* audio() { return AudioManager2::Instance(); }
}  // namespace

void ModeSelectController::start() {
    // The round leaves the menus silent; the call is harmless while the theme plays.
    if (AudioManager2* a = audio()) a->PlayBGMusic(kMenuTheme);
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
}

// Callers test isLoading first. The flag stays set through the delay and the ad, and load clears
// it if the target scene is missing.
void ModeSelectController::beginLoading() {
    if (AudioManager2* a = audio()) a->PlaySFX(kConfirmSound, "");
    AlphaLoading::Instance()->StartLoading();
    isLoading = true;
}

// Called after the delay, so a difficulty changed while waiting still counts.
void ModeSelectController::copyDifficulty() {
    LevelController* run = LevelController::ins.get();
    if (SelectMode* picker = selectMode.get(); picker && run) run->gameDifficultMode = picker->currentDifficultMode;
}

// The action is a word such as "starting" that completes the log line; it does not affect the
// result.
bool ModeSelectController::weekHasSongs(const char* action) const {
    LevelController* run = LevelController::ins.get();
    if (!run) {
        Log::warning(std::string("ModeSelect: no level controller; not ") + action + " the week");
        return false;
    }
    if (!run->GetWeekSong(run->currentWeek).empty()) return true;
    Log::warning(std::string("ModeSelect: week ") + std::to_string(run->currentWeek) + " has no songs; not " +
                 action + " it");
    return false;
}

// ---- free play ----

void ModeSelectController::OnClickFreePlay() {
    if (isLoading) return;
    beginLoading();
    freePlayRoutine();
}

void ModeSelectController::freePlayRoutine() { startRoutine(FreePlayRoutine()); }

Routine ModeSelectController::FreePlayRoutine() {
    WaitForSeconds wait{kStartDelay};
    co_await wait;
    copyDifficulty();
    // The two handlers split the outcome: the first loads when nothing was shown, the second once
    // a shown ad has closed.
    gate(&ModeSelectController::OnFreePlayAdsShown, &ModeSelectController::OnFreePlayAdsClosed);
}

void ModeSelectController::OnFreePlayAdsShown(bool shown) {
    if (!shown) loadLevelSelectScene();
}

void ModeSelectController::OnFreePlayAdsClosed() { loadLevelSelectScene(); }

void ModeSelectController::loadLevelSelectScene() { load(kLevelSelectScene); }

// ---- story mode ----

void ModeSelectController::OnClickStoryMode() {
    // This opens the panel without starting a scene change, so isLoading is left alone.
    if (AudioManager2* a = audio()) a->PlaySFX(kConfirmSound, "");
    if (showWeekPanel) {
        showWeekPanel();
    } else if (WeekSelect* panel = weekSelect.get()) {
        panel->gameObject()->setActive(true);
    }
}

void ModeSelectController::OnClickStartStoryMode() {
    if (isLoading) return;
    LevelController* run = LevelController::ins.get();
    // Weeks up to the stored number are open: with 2 stored, week 2 passes and week 3 is refused
    // silently. A missing level controller falls through to weekHasSongs, which logs and refuses.
    if (run && Prefs::current().getInt(LevelController::kWeekUnlockKey, 0) < run->currentWeek) return;
    if (!weekHasSongs("starting")) return;
    if (AudioManager2* a = audio()) a->StopBGM();
    beginLoading();
    storyModeRoutine(GameMode::StoryMode, false);
}

// Unlike the normal start, this does not test the unlock number, since the video is what opens a
// locked week for one try.
void ModeSelectController::OnClickTryWeekWithAds() {
    // A try after a start would start a second round and a second load.
    if (isLoading) return;
    if (!weekHasSongs("trying")) return;
    if (AudioManager2* a = audio()) a->StopBGM();
    AdsManager* ads = AdsManager::ins.get();
    if (!ads) {
        Log::warning("ModeSelect: no advertisement manager; the week cannot be tried");
        if (ToastManager* t = ToastManager::Instance()) t->showToast(kNoAdsToast);
        return;
    }
    // The reward may arrive after this screen is destroyed; the Ref then reads null and the
    // callback does nothing.
    Ref<ModeSelectController> self(this);
    ads->ShowRewardedAd(RewardedAdCallbacks(
        [self] {
            if (self) self->OnTryWeekAdsRewarded();
        },
        [] {
            if (ToastManager* t = ToastManager::Instance()) t->showToast(kNoAdsToast);
        },
        [] {
            if (ToastManager* t = ToastManager::Instance()) t->showToast(kSkippedToast);
        },
        CallbackTarget::object(this)));
}

// Takes the lock only now, because the screen stays usable while the video is pending and a
// skipped or failed one must leave it so.
void ModeSelectController::OnTryWeekAdsRewarded() {
    // The reward may come after a start was tapped meanwhile.
    if (isLoading) {
        Log::info("ModeSelect: a scene change has begun; the reward starts nothing");
        return;
    }
    beginLoading();
    storyModeRoutine(GameMode::StoryMode, true);
    const int week = LevelController::ins ? LevelController::ins->currentWeek : 0;
    // The week number ends the event name, so week 3 is sent as "WeekSelect:TryWeek:3".
    Analytics::current().designEvent(kTryWeekEvent + std::to_string(week));
}

void ModeSelectController::storyModeRoutine(GameMode mod, bool isTryWeek) {
    startRoutine(StoryModeRoutine(mod, isTryWeek));
}

Routine ModeSelectController::StoryModeRoutine(GameMode mod, bool isTryWeek) {
    WaitForSeconds wait{kStartDelay};
    co_await wait;
    copyDifficulty();
    // The run is set up before gate, since gate may load the game scene before it returns.
    if (LevelController* run = LevelController::ins.get()) run->StartGame(mod, "", isTryWeek);
    gate(&ModeSelectController::OnStoryAdsShown, &ModeSelectController::OnStoryAdsClosed);
}

void ModeSelectController::OnStoryAdsShown(bool shown) {
    if (!shown) loadGameScene();
}

void ModeSelectController::OnStoryAdsClosed() { loadGameScene(); }

void ModeSelectController::loadGameScene() { load(kGameScene); }

// ---- leaving ----

void ModeSelectController::gate(void (ModeSelectController::*onShown)(bool), void (ModeSelectController::*onClosed)()) {
    // With no interstitial due, or no manager, onShown(false) is called directly, so the handlers
    // need no separate case for a start without ads.
    AdsManager* ads = AdsManager::ins.get();
    if (!InterstitialGate::AsksForInterstitial() || !ads) {
        (this->*onShown)(false);
        return;
    }
    // Member pointers are called through this Ref, so an answer after the component is gone is
    // ignored.
    Ref<ModeSelectController> self(this);
    ads->ShowAdsAndLoading(false, std::make_shared<InterstitialCallbacks>(
                                      [self, onShown](bool shown) {
                                          if (ModeSelectController* c = self.get()) (c->*onShown)(shown);
                                      },
                                      [self, onClosed] {
                                          if (ModeSelectController* c = self.get()) (c->*onClosed)();
                                      },
                                      CallbackTarget::object(this)));
}

// Both ad answers can lead here. The first sets loadAsked_ and a second returns at once; a failed
// load clears the flag, so the player can start again.
void ModeSelectController::load(const std::string& scene) {
    if (loadAsked_) return;
    loadAsked_ = true;
    if (InterstitialGate::LoadScene(scene)) return;
    // Nothing is loading: give the screen back.
    loadAsked_ = false;
    isLoading = false;
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
}
