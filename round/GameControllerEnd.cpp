// The round's way out: the stage's animations, the song's end, death and revival, the next scene.
#include "round/GameController.h"

#include "engine/services/Analytics.h"
#include "round/hud/dialogue/IStageDialog.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"

using engine::Log;

// ---- stage animations -------------------------------------------------------------------

engine::Routine GameController::RunAnimation(engine::GameObject* anim) {
    // A weak handle outlives the waits below, where a raw pointer could be left dangling. A null
    // entry ends the routine here, so the caller's loop simply moves on to the next animation.
    engine::Ref<engine::GameObject> object(anim);
    if (!object) co_return;
    // An object with an Animator is shown for the length MapData reports, then hidden. The handle
    // is tested again after the wait because the object may have been destroyed meanwhile.
    if (object->getComponent<engine::Animator>()) {
        object->setActive(true);
        engine::WaitForSeconds wait{MapData::AnimationSeconds(object.get())};
        co_await wait;
        if (object) object->setActive(false);
        co_return;
    }
    IStageDialog* dialog = nullptr;
    // The assignment sits inside the condition, so the loop stops at the first component that
    // implements IStageDialog and leaves the pointer null when none does.
    for (auto& c : object->components())
        if ((dialog = dynamic_cast<IStageDialog*>(c.get()))) break;
    if (!dialog) {
        Log::error("Thieu component Dialog");
        co_return;
    }
    object->setActive(true);
    dialog->Load("maps/" + songID + "Dialogue", nullptr);
    // A dialogue has no known length: it counts as finished when its object is switched off or
    // destroyed. Whatever drives the dialogue must therefore deactivate the object, or the whole
    // animation list stalls here.
    engine::WaitUntil done{[object] { return !object || !object->activeSelf(); }};
    co_await done;
}

// Plays the opening animations one after another, then opens the round. Without a stage the list
// is empty and the round starts straight away.
engine::Routine GameController::PlayStartAnimationsCor() {
    MapData* stage = mapData.get();
    if (stage) svc().playBGM(stage->backgroundMusicStart);
    // The list is copied before the first wait, so the loop does not depend on the stage still
    // existing while the animations run.
    const auto list = stage ? stage->listStartAnimation : std::vector<engine::Ref<engine::GameObject>>{};
    for (const auto& anim : list) co_await RunAnimation(anim.get());
    svc().stopBGM();
    canStart = true;
    // The round may have been started by another path during the animations, and a second
    // startGame would start it twice.
    if (!hasStarted) startGame(1);
}

// Started by onSongEnd when the stage has end animations. It recentres the background, gives that
// move a second to settle, plays the list in order and only then hands over to NextLevel.
engine::Routine GameController::PlayEndAnimationsCor() {
    FocusCharacter(nullptr);
    MapData* stage = mapData.get();
    if (stage) svc().playBGM(stage->backgroundMusicEnd);
    engine::WaitForSeconds wait{1};
    co_await wait;
    const auto list = stage ? stage->listEndAnimation : std::vector<engine::Ref<engine::GameObject>>{};
    for (const auto& anim : list) co_await RunAnimation(anim.get());
    svc().stopBGM();
    canStart = true;
    NextLevel();
}

// Runs like the end animations but finishes at the replay screen instead of leaving the scene;
// gameState stays GAME_OVER, which RequestRevival needs.
engine::Routine GameController::PlayLoseAnimationsCor() {
    FocusCharacter(nullptr);
    MapData* stage = mapData.get();
    if (stage) svc().playBGM(stage->backgroundMusicEnd);
    engine::WaitForSeconds wait{1};
    co_await wait;
    const auto list = stage ? stage->listLoseAnimation : std::vector<engine::Ref<engine::GameObject>>{};
    for (const auto& anim : list) co_await RunAnimation(anim.get());
    svc().stopBGM();
    canStart = true;
    if (IRoundHud* h = hud()) h->ShowReplayScreen();
}

// ---- the way out ------------------------------------------------------------------------

void GameController::onSongEnd() {
    // Once per round, and only for a song that really played.
    if (gameState != GameState::PLAYING || !musicStarted_) return;
    // Stored now, not after the end animations: a player who closes the game there keeps it.
    storeRoundResult();
    Log::info("Song end. Start bonus time");
    // Leaving PLAYING stops the frame loop from advancing the round and makes a second call to
    // this method return at its first test.
    gameState = GameState::PRE_GAME_OVER;
    MapData* stage = mapData.get();
    if (!stage || stage->listEndAnimation.empty()) {
        canStart = true;
        NextLevel();
    } else {
        // Stays false until PlayEndAnimationsCor has gone through its list and sets it back.
        canStart = false;
        startRoutine(PlayEndAnimationsCor());
    }
}

void GameController::storeRoundResult() {
    // Reached from onSongEnd and again from NextLevel. The flag keeps the score from being added
    // to the run twice and the completion from being reported twice.
    if (resultStored_) return;
    resultStored_ = true;
    engine::Analytics::current().progressionEvent("Complete", progressionName(), "", "", score);
    LevelController* run = LevelController::ins.get();
    if (!run) return;
    // Taken before AddScore, so it holds the run's total without this round.
    runScoreBefore_ = run->currentScore;
    run->AddScore(score);
    Song* next = run->NextSong();
    // Kept as a flag so that NextLevel can choose its path later without asking the run again.
    hasNextSong_ = next != nullptr;
    if (next && run->CanUnlockSong())
        if (GameStatic* state = GameStatic::ins.get()) state->setSongStatus(next->id, 1);
}

void GameController::NextLevel() {
    // NextLevel and PreviousLevel share this flag, so the first of them to be called decides where
    // the round goes.
    if (leaving_) return;
    leaving_ = true;
    gameState = GameState::PRE_GAME_OVER;
    // Does nothing after onSongEnd, but a call that skipped the song's end still needs it, and it
    // has to precede the test of hasNextSong_, which it sets.
    storeRoundResult();
    if (!hasNextSong_) {
        GoToHome();
        return;
    }
    svc().startLoading();
    startRoutine(ReloadGameCor());
}

void GameController::PreviousLevel() {
    if (leaving_) return;
    leaving_ = true;
    gameState = GameState::PRE_GAME_OVER;
    LevelController* run = LevelController::ins.get();
    if (!run) {
        GoToHome();
        return;
    }
    run->AddScore(score);
    // With no earlier song to go to, the player is sent home instead of reloading the scene.
    if (!run->PreviousSong()) {
        GoToHome();
        return;
    }
    svc().startLoading();
    startRoutine(ReloadGameCor());
}

// Shared by the next and previous song: both change the run's song first, then reload the same
// scene. The second's wait gives the loading screen time to appear.
engine::Routine GameController::ReloadGameCor() {
    engine::WaitForSeconds wait{1};
    co_await wait;
    // The ad may answer after this scene is gone, so the callbacks carry a weak handle and do
    // nothing once the controller is destroyed.
    engine::Ref<GameController> self(this);
    svc().showAdsAndLoading(
        true,
        [self](bool shown) {
            if (!shown)
                if (GameController* c = self.get()) c->ReloadScene();
        },
        [self] {
            if (GameController* c = self.get()) c->ReloadScene();
        });
}

void GameController::ReloadScene() {
    // Both ad callbacks and a successful revival can end up here; only the first request loads the
    // scene.
    if (sceneRequested_) return;
    sceneRequested_ = true;
    svc().stopBGM();
    svc().loadScene("Game");
}

void GameController::GoToHome() {
    // Has its own flag because NextLevel and PreviousLevel set leaving_ before they call this;
    // testing leaving_ here would turn their calls into no-ops.
    if (homeBound_) return;
    homeBound_ = true;
    leaving_ = true;
    svc().stopBGM();
    svc().playSFX("gameOverEnd");
    svc().startLoading();
    svc().showBannerView();
    startRoutine(GoToHomeCor());
}

engine::Routine GameController::GoToHomeCor() {
    engine::WaitForSeconds wait{1};
    co_await wait;
    // Without a LevelController the round counts as story mode and returns to "Home"; only a run
    // in another mode goes to "LevelSelect".
    const bool story = !LevelController::ins || LevelController::ins->gameMode == GameMode::StoryMode;
    const std::string target = story ? "Home" : "LevelSelect";
    engine::Ref<GameController> self(this);
    svc().showAdsAndLoading(
        true,
        [self, target](bool shown) {
            if (!shown)
                if (GameController* c = self.get()) c->svc().loadScene(target);
        },
        [self, target] {
            if (GameController* c = self.get()) c->svc().loadScene(target);
        });
}

void GameController::PreGameOver() {
    // The tutorial cannot be lost, whatever the health bar reports.
    if (songID == kTutorial) return;
    // Several misses in one frame, or a miss in the frame the song ends, die once.
    if (gameState != GameState::PLAYING) return;
    Log::info("PreGameOver");
    // Set before anything else happens, so later calls in the same frame return above and the
    // frame loop stops ticking boxes.
    gameState = GameState::GAME_OVER;
    boxNumPool.releaseAll();
    canStart = false;
    startRoutine(PlayLoseAnimationsCor());
    if (MusicController* music = musicController.get()) music->PauseMusic();
    svc().playBGM("gameOver");
    engine::Analytics::current().progressionEvent("Fail", progressionName(), "", "", score);
    svc().haptic(RoundServices::Haptic::Heavy);
}

void GameController::gameOver() {
    // Declining or failing the revival ends here. Once a revival has succeeded, or the end has
    // already been declared, a late answer changes nothing.
    if (finalOver_ || revived_) return;
    finalOver_ = true;
    Log::info("GameOver");
    gameState = GameState::GAME_OVER;
    if (IRoundHud* h = hud()) h->HideReplayScreen();
    if (engine::GameObject* panel = gGameOver.get()) panel->setActive(true);
    if (LevelController* run = LevelController::ins.get()) run->AddScore(score);
    svc().showBannerView();
}

void GameController::RequestRevival() {
    // One request per round object: the flag is not cleared here, so repeated taps cannot open a
    // second ad.
    if (gameState != GameState::GAME_OVER || revivalAsked_ || finalOver_) return;
    revivalAsked_ = true;
    // The answers hold only a weak handle: they never reach a later round or a destroyed scene.
    engine::Ref<GameController> self(this);
    // One handler serves both unsuccessful outcomes. If both should fire, finalOver_ lets only the
    // first through.
    auto lost = [self] {
        if (GameController* c = self.get()) c->gameOver();
    };
    svc().showRewardedAd(
        [self] {
            if (GameController* c = self.get()) c->OnRevivalSuccess();
        },
        lost, lost);
}

void GameController::OnRevivalSuccess() {
    // gameOver also adds the score to the run, so the finalOver_ test keeps a late reward from
    // adding the same score a second time.
    if (revived_ || finalOver_ || gameState != GameState::GAME_OVER) return;
    revived_ = true;
    if (LevelController* run = LevelController::ins.get()) run->AddScore(score);
    ReloadScene();
}
