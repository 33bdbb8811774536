#include "round/GameController.h"

#include "round/debug/SettingController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenHelpers.h"
#include "round/stage/Character.h"
#include "round/hud/dialogue/IStageDialog.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "round/hud/effects/HoveringText.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "round/hud/effects/TouchEffect.h"
#include "state/config/GameConfig.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/PlayCountPrefs.h"

using engine::Log;
using engine::Vector3;

engine::Ref<GameController> GameController::THIS;

namespace {
constexpr float kScreenAspect = 1080.f / 1920.f;
constexpr const char* kTutorial = "tutorial";
}  // namespace

RoundServices& GameController::svc() {
    if (!services) services = std::make_shared<RoundServices>();
    return *services;
}

void GameController::awake() {
    THIS = this;
    sceneStart_ = engine::Time::time();
}

bool GameController::songUsable() const {
    MusicController* music = musicController.get();
    return music && music->levelData.loaded;
}

std::string GameController::progressionName() const {
    const int index = LevelController::ins ? LevelController::ins->currentSongId : 0;
    return songID + std::to_string(index);
}

int GameController::difficultyValue() const {
    return LevelController::ins ? static_cast<int>(LevelController::ins->gameDifficultMode) : 1;
}

float GameController::tapLineY() const { return tTapArea ? tTapArea->position().y : GameConfig::linePositionY; }

float GameController::missFadeFloor() const {
    const float below = bottom1Transform ? bottom1Transform->position().y : tapLineY() - 2.f;
    engine::Camera* cam = mainCamera.get();
    HealthBar* hb = healthBar.get();
    if (!cam || !hb) return below;
    // The bar and the faces riding on it, in screen units, then in the world.
    float top = static_cast<engine::RectTransform*>(hb->transform())->worldRect().yMax();
    for (engine::ui::Image* face : {hb->myIcon.get(), hb->opIcon.get()})
        if (face) top = std::max(top, face->rectTransform()->worldRect().yMax());
    return cam->screenToWorldPoint({0, top}).y;
}

// ---- lifecycle --------------------------------------------------------------------------

void GameController::start() {
    float oldSize = 1, newSize = 1;
    if (engine::Camera* cam = mainCamera.get()) {
        oldSize = cam->orthographicSize;
        cam->orthographicSize = 3.2f / std::min(kScreenAspect, GameConfig::maxCameraAspect);
        newSize = cam->orthographicSize;
    }
    if (GameConfig::isTestMode && bottom1Transform) {
        Vector3 p = bottom1Transform->localPosition();
        bottom1Transform->setLocalPosition({p.x, -2.85f, p.z});
    }
    if (Song* song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr)
        initGame(*song);
    else
        Log::error("GameController: no current song; the round cannot start");
    scaleLayout(oldSize, newSize);
    calcDistanceMoving();
    _Replay();
    svc().endLoading();
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
    svc().stopBGM();
    if (GameConfig::isBannerInGame == 0) svc().hideBannerView();
    engine::Analytics::current().progressionEvent("Start", progressionName());
    registerLaneKeys();
}

void GameController::useDefaultStage() {
    engine::GameObject* go = engine::GameObject::create("DefaultStage");
    if (background) go->transform()->setParent(background.get(), false);
    mapData = go->addComponent<MapData>();
}

void GameController::initGame(const Song& song, const std::string&, bool) {
    song_ = song;
    songID = song.id;
    isDataSwap = song.isDataSwap;
    MusicController* music = musicController.get();
    float bpm = kDefaultBpm;
    if (music) {
        music->Init(song, this);
        if (music->levelData.bpm > 0) {
            bpm = static_cast<float>(music->levelData.bpm);
        } else {
            Log::warning("GameController: chart bpm " + std::to_string(music->levelData.bpm) + " is not usable, using 120");
            music->bpm = static_cast<int>(kDefaultBpm);
        }
    } else {
        Log::error("GameController: no music controller; the round cannot start");
    }
    focusInterval = static_cast<float>(GameConfig::beatsPerFocusChange) * 60.f / bpm;
    Log::info(" time change focus num " + std::to_string(GameConfig::beatsPerFocusChange) + " + bpm " +
              std::to_string(static_cast<int>(bpm)) + " ");
    if (music) music->LoadMusic(song);

    if (background) {
        engine::GameObject* stageObject = engine::Resources::current().instantiate("maps/" + song.id);
        MapData* stageData = stageObject ? stageObject->getComponent<MapData>() : nullptr;
        if (stageData) {
            engine::Transform* t = stageObject->transform();
            const Vector3 scale = t->localScale();
            const Vector3 pos = t->localPosition();
            t->setParent(background.get(), false);
            t->setLocalScale(scale);
            t->setLocalPosition(pos);
            stageObject->setActive(true);
            mapData = stageData;
        } else {
            if (stageObject) engine::destroy(stageObject);
            Log::error("GameController: no stage \"maps/" + song.id + "\"; using the default stage");
        }
    }
    if (!mapData) useDefaultStage();
    MapData* stage = mapData.get();

    const std::string tapName = stage->tapArea.empty() ? gDefaultTapArea : stage->tapArea;
    engine::GameObject* tap = engine::Resources::current().hasPrefab(tapName)
                                  ? engine::Resources::current().instantiate(tapName)
                                  : nullptr;
    if (!tap) tap = engine::GameObject::create("TapArea");
    tap->transform()->setParent(transform(), false);
    tap->transform()->setPosition({0, GameConfig::linePositionY, 0});
    tTapArea = tap->transform();
    listTouchEffect.clear();
    for (ImageAnimate* effect : tap->getComponentsInChildren<ImageAnimate>()) listTouchEffect.emplace_back(effect);

    if (!stage->shortNote.empty()) boxSquarePrefab = stage->shortNote;
    if (!stage->longNote.empty()) boxSquareLongPrefab = stage->longNote;

    if (LevelController* run = LevelController::ins.get()) {
        if (run->isSwapCharacter && song.IsChar2Unlocked())
            stage->SwapCharacter();
        else
            run->isSwapCharacter = false;
    }
    if (music) {
        music->listTick.emplace_back(tap);
        stage->ConnectBeats(music->onBPMTick, *music);
    }
    if (HealthBar* hb = healthBar.get()) {
        dieToken_ = hb->onDie.subscribe([this] { PreGameOver(); });
        hb->Reset(PortRef<IStageIcons>(stage));
    }
    if (stage->listStartAnimation.empty()) {
        canStart = true;
    } else {
        canStart = false;
        startRoutine(PlayStartAnimationsCor());
    }
}

void GameController::scaleLayout(float oldSize, float newSize) {
    const float r = oldSize > 0 ? newSize / oldSize : 1.f;
    if (bottom1Transform) bottom1Transform->setLocalPosition(bottom1Transform->localPosition() * r);
    if (topTransform) topTransform->setLocalPosition(topTransform->localPosition() * r);
    if (tTapArea) tTapArea->setLocalPosition(Vector3{0, GameConfig::linePositionY, 0} * r);
    if (background) background->setLocalScale(background->localScale() * r);
}

void GameController::calcDistanceMoving() {
    const float anchorY = defaulBoxPos[0] ? defaulBoxPos[0]->position().y : 0.f;
    distanceMoving = anchorY - tapLineY();
    Log::info("distanceMoving :: " + std::to_string(distanceMoving));
}

void GameController::_Replay() {
    resetSpeed();
    resetBoard(true);
    totalBoxPassed = 0;
    score = 0;
    PlayCountPrefs::IncreasePlaySongCount();
    if (GameStatic* state = GameStatic::ins.get()) state->numberRevival = 0;
    perfectCombo = 0;
    missCount = 0;
    hitCount = 0;
}

void GameController::replay() {
    _Replay();
    if (MusicController* music = musicController.get()) music->SetCanStartGame(true);
}

void GameController::resetBoard(bool destroyAll) {
    if (destroyAll) {
        boxSquarePool.destroyAll();
        boxSquareLongPool.destroyAll();
        boxNumPool.destroyAll();
    } else {
        boxSquarePool.releaseAll();
        boxSquareLongPool.releaseAll();
        boxNumPool.releaseAll();
    }
    if (MusicController* music = musicController.get()) {
        // The board reset must not forget that the audio is already there.
        const bool ready = music->canStartGame;
        music->resetData();
        music->canStartGame = ready;
    }
    timePlayed = 0;
    currentTimeMusic = 0;
    boxCount = 0;
    if (boxsContainer) boxsContainer->setLocalPosition({0, 0, 0});
    touchedBoxes.clear();
    lastBox = nullptr;
    groupLeadTransform = nullptr;
    // Sized once for the chart (a declared count far beyond its rows grows as boxes come).
    MusicController* music = musicController.get();
    constexpr int kPresized = 1 << 14;
    touchedIds_.assign(static_cast<size_t>(std::clamp(music ? music->levelData.numNote : 0, 0, kPresized)) + 1, 0);
}

void GameController::markBoxTouched(int id) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= touchedIds_.size()) touchedIds_.resize(static_cast<size_t>(id) + 1, 0);
    touchedIds_[static_cast<size_t>(id)] = 1;
}

bool GameController::wasBoxTouched(int id) const {
    return id >= 0 && static_cast<size_t>(id) < touchedIds_.size() && touchedIds_[static_cast<size_t>(id)];
}

void GameController::onDestroy() {
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(this)));
    if (background) engine::doKill(engine::TweenId(background));
    if (HealthBar* hb = healthBar.get()) hb->onDie.unsubscribe(dieToken_);
    if (MusicController* music = musicController.get()) music->Dispose();
    if (THIS.get() == this) {
        THIS = nullptr;
        // Off the round the lane keys are letters again: a "d" typed into the song list's
        // search box must not press a finger where a lane stood (and take the focus away).
        engine::Input::current().clearLanes();
    }
}

void GameController::registerLaneKeys() {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    engine::Input& input = engine::Input::current();
    for (int lane = 0; lane < 4; ++lane)
        if (defaulBoxPos[static_cast<size_t>(lane)])
            input.setLaneX(lane, cam->worldToScreenPoint(defaulBoxPos[static_cast<size_t>(lane)]->position()).x);
    input.setLaneY(cam->worldToScreenPoint({0, tapLineY(), 0}).y);
}

// ---- speed ------------------------------------------------------------------------------

void GameController::resetSpeed() {
    MusicController* music = musicController.get();
    const float offset = music ? music->levelData.speedOffset : 0.f;
    const DifficultMode mode = LevelController::ins ? LevelController::ins->gameDifficultMode : DifficultMode::normal;
    float s = (GameConfig::defaultBoxSpeed + offset) * song_.GetSpeedMultiple(mode);
    if (!(s > 0) || !std::isfinite(s)) {
        const float fallback = GameConfig::defaultBoxSpeed > 0 ? GameConfig::defaultBoxSpeed : 8.f;
        Log::warning("GameController: box speed " + std::to_string(s) + " is not usable, using " +
                     std::to_string(fallback));
        s = fallback;
    }
    ChangeSpeed(s);
}

void GameController::ChangeSpeed(float s) {
    if (!(s > 0)) return;
    boxSpeed = s;
    timeMoving = distanceMoving / s;
    const DifficultMode mode = LevelController::ins ? LevelController::ins->gameDifficultMode : DifficultMode::normal;
    Log::info("speed change :: " + std::to_string(s) + " - timeMoving :: " + std::to_string(timeMoving) +
              " - distanceMoving :: " + std::to_string(distanceMoving) +
              "--- speed multiple : " + std::to_string(song_.GetSpeedMultiple(mode)));
}

bool GameController::changeGameSpeed(float s) {
    if (!(s > 0) || s == gameSpeed) return false;
    engine::Time::setTimeScale(s);
    gameSpeed = s;
    if (MusicController* music = musicController.get())
        if (MusicPlayer* player = music->musicPlayer.get()) player->ChangePlaybackSpeed(s);
    return true;
}

float GameController::GetTrueSpeed() const {
    MusicController* music = musicController.get();
    return GameConfig::defaultBoxSpeed + (music ? music->levelData.speedOffset : 0.f);
}
int GameController::GetScoreBonusBySpeed() const {
    return static_cast<int>(std::floor(std::max(0.f, boxSpeed - GameConfig::defaultBoxSpeed)));
}
int GameController::GetScoreBonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1) * 10); }

// ---- count-in ---------------------------------------------------------------------------

void GameController::startGame(int mode) {
    if (!canStart) return;
    MusicController* music = musicController.get();
    if (!music) return;
    if (mode != 2 && !music->CanStartGame()) return;
    // A chart that did not load has nothing to play and must not count as passed.
    if (!songUsable()) {
        Log::error("GameController: chart of " + songID + " is not loaded; the round does not start");
        return;
    }
    if (hasStarted) return;  // the count-in runs once; a resume has its own
    if (gameState == GameState::PAUSE) return;  // the resume starts it
    hasStarted = true;
    if (mode > 0) music->SetCanGenerateNextNote(true);
    startRoutine(PrepareStartCor(false, countInGeneration_));
}

engine::Routine GameController::PrepareStartCor(bool isPause, uint64_t generation) {
    engine::WaitForEndOfFrame endOfFrame;
    co_await endOfFrame;
    if (generation != countInGeneration_) co_return;
    const float ms = isPause ? 3.f : std::fabs(3.f - timeMoving);
    startRoutine(StartPlayingCor(ms, isPause, generation));
    if (IRoundHud* h = hud()) h->StartGameCount();
}

engine::Routine GameController::StartPlayingCor(float ms, bool isPause, uint64_t generation) {
    engine::WaitForSeconds wait{ms};
    co_await wait;
    // A pause since this count-in began owns the round now.
    if (generation != countInGeneration_ || gameState != GameState::PREPARING) co_return;
    gameState = GameState::PLAYING;
    if (isPause) {
        if (musicStarted_)
            if (MusicController* music = musicController.get()) music->PlayMusic();
        co_return;
    }
    currentTimeMusic = static_cast<float>(timeWaitBeforStart);
    // The music starts from the frame loop once timeMoving of play has run, so it starts once.
}

void GameController::PauseGame() {
    if (gameState != GameState::PLAYING && gameState != GameState::PREPARING) return;
    gameState = GameState::PAUSE;
    pausedByFocus_ = false;
    ++countInGeneration_;
    if (MusicController* music = musicController.get()) music->PauseMusic();
}

void GameController::ResumeGame() {
    if (gameState != GameState::PAUSE) return;
    gameState = GameState::PREPARING;
    pausedByFocus_ = false;
    if (hasStarted)
        startRoutine(PrepareStartCor(timePlayed > 0, countInGeneration_));
    else
        startGame(1);
}

void GameController::OnApplicationPause(bool paused) {
    GameStatic* state = GameStatic::ins.get();
    if (!state || state->currentScreen != GameScreen::GAME_SCREEN) return;
    // The pause screen comes and goes with it, so the player sees why the round stands still.
    if (paused && gameState == GameState::PLAYING) {
        PauseWithScreen();
        pausedByFocus_ = true;
    } else if (!paused && pausedByFocus_) {
        // A pause the player made stays until the player resumes it.
        ResumeWithScreen();
    }
}

void GameController::PauseWithScreen() {
    PauseGame();
    if (gameState == GameState::PAUSE)
        if (IRoundHud* h = hud()) h->ShowPauseScreen(true);
}

void GameController::ResumeWithScreen() {
    if (gameState != GameState::PAUSE) return;
    if (IRoundHud* h = hud()) h->ShowPauseScreen(false);
    ResumeGame();
}

void GameController::onApplicationPause(bool paused) { OnApplicationPause(paused); }

// ---- stage animations -------------------------------------------------------------------

engine::Routine GameController::RunAnimation(engine::GameObject* anim) {
    engine::Ref<engine::GameObject> object(anim);
    if (!object) co_return;
    if (object->getComponent<engine::Animator>()) {
        object->setActive(true);
        engine::WaitForSeconds wait{MapData::AnimationSeconds(object.get())};
        co_await wait;
        if (object) object->setActive(false);
        co_return;
    }
    IStageDialog* dialog = nullptr;
    for (auto& c : object->components())
        if ((dialog = dynamic_cast<IStageDialog*>(c.get()))) break;
    if (!dialog) {
        Log::error("Thieu component Dialog");
        co_return;
    }
    object->setActive(true);
    dialog->Load("maps/" + songID + "Dialogue", nullptr);
    engine::WaitUntil done{[object] { return !object || !object->activeSelf(); }};
    co_await done;
}

engine::Routine GameController::PlayStartAnimationsCor() {
    MapData* stage = mapData.get();
    if (stage) svc().playBGM(stage->backgroundMusicStart);
    const auto list = stage ? stage->listStartAnimation : std::vector<engine::Ref<engine::GameObject>>{};
    for (const auto& anim : list) co_await RunAnimation(anim.get());
    svc().stopBGM();
    canStart = true;
    if (!hasStarted) startGame(1);
}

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
    gameState = GameState::PRE_GAME_OVER;
    MapData* stage = mapData.get();
    if (!stage || stage->listEndAnimation.empty()) {
        canStart = true;
        NextLevel();
    } else {
        canStart = false;
        startRoutine(PlayEndAnimationsCor());
    }
}

void GameController::storeRoundResult() {
    if (resultStored_) return;
    resultStored_ = true;
    engine::Analytics::current().progressionEvent("Complete", progressionName(), "", "", score);
    LevelController* run = LevelController::ins.get();
    if (!run) return;
    runScoreBefore_ = run->currentScore;
    run->AddScore(score);
    Song* next = run->NextSong();
    hasNextSong_ = next != nullptr;
    if (next && run->CanUnlockSong())
        if (GameStatic* state = GameStatic::ins.get()) state->setSongStatus(next->id, 1);
}

void GameController::NextLevel() {
    if (leaving_) return;
    leaving_ = true;
    gameState = GameState::PRE_GAME_OVER;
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
    if (!run->PreviousSong()) {
        GoToHome();
        return;
    }
    svc().startLoading();
    startRoutine(ReloadGameCor());
}

engine::Routine GameController::ReloadGameCor() {
    engine::WaitForSeconds wait{1};
    co_await wait;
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
    if (sceneRequested_) return;
    sceneRequested_ = true;
    svc().stopBGM();
    svc().loadScene("Game");
}

void GameController::GoToHome() {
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
    if (songID == kTutorial) return;
    // Several misses in one frame, or a miss in the frame the song ends, die once.
    if (gameState != GameState::PLAYING) return;
    Log::info("PreGameOver");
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
    if (gameState != GameState::GAME_OVER || revivalAsked_ || finalOver_) return;
    revivalAsked_ = true;
    // The answers hold only a weak handle: they never reach a later round or a destroyed scene.
    engine::Ref<GameController> self(this);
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
    if (revived_ || finalOver_ || gameState != GameState::GAME_OVER) return;
    revived_ = true;
    if (LevelController* run = LevelController::ins.get()) run->AddScore(score);
    ReloadScene();
}

// ---- frame loop -------------------------------------------------------------------------

void GameController::update() {
    const engine::Touches& frame = engine::Touches::current();
    if (frame.keyDown("p")) {
        // The key is the pause button and the pause screen's resume button in one.
        if (gameState == GameState::PAUSE)
            ResumeWithScreen();
        else
            PauseWithScreen();
    }
    if (gameState != GameState::PLAYING) return;
    const float dt = engine::Time::deltaTime();
    currentTimeMusic += dt;
    focusTimer += dt;
    if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
        advanceClocks(dt);
        generateNotes();
        if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * timePlayed, 0});
        handleTouches();
        if (gameState == GameState::PLAYING) tickBoxes();
        if (gameState == GameState::PLAYING)
            if (MusicController* music = musicController.get())
                if (music->CheckEndSong()) onSongEnd();
    }
    if (gameState == GameState::PLAYING && focusTimer > focusInterval)
        if (MapData* s = stage()) {
            Character* mine = s->myPlayer.get();
            FocusCharacter(focusedCharacter.get() == mine ? s->opPlayer.get() : mine);
        }
}

void GameController::advanceClocks(float dt) {
    MusicController* music = musicController.get();
    if (!musicStarted_) {
        timePlayed += dt;
        if (timePlayed >= timeMoving) {
            // The music begins when the first box could reach the line; from now on the audio
            // clock, not the frame clock, places the boxes.
            timePlayed = std::max(timeMoving, 0.f);
            musicStarted_ = true;
            if (music) music->PlayMusic();
        }
    } else if (music) {
        timePlayed = std::max(timePlayed, music->GetCurrentTimePlay() + timeMoving);
    }
    generateTime = timePlayed;
}

void GameController::generateNotes() {
    MusicController* music = musicController.get();
    if (!music || boxCount >= music->levelData.numNote || !music->CanGenerateNextNote()) return;
    MusicController::Group* rows = music->getNextNotes(false, generateTime);
    if (!rows) return;
    const bool swap = LevelController::ins && LevelController::ins->isSwapCharacter;
    for (size_t i = 0; i < rows->size(); ++i) {
        ChartRow& row = (*rows)[i];
        if (row.notes.empty()) continue;
        const float sizeY = std::max(row.length * boxSpeed, GameConfig::defaultBoxSize);
        if (row.mustHitSection && row.note_id >= 4) Log::error("Anim index error " + std::to_string(row.note_id));
        if (row.note_id < 0) {
            Log::error("Anim index error " + std::to_string(row.note_id));
            row.note_id = 0;
        }
        row.notes.front().startTime = row.start_time;
        const bool isPlayer = (row.mustHitSection != swap) != isDataSwap;
        bool showNote = true;
        if (isPlayer) {
            lastPlayerNoteEnd = row.start_time + row.length;
        } else {
            showNote = false;
            const bool display = SettingController::isDisplayOpNote();
            if (row.start_time - lastPlayerNoteEnd > GameConfig::minTimeShowOpponentNote && display)
                showNote = songID == kTutorial ? GameConfig::isOpponentNoteInTutorial == 1 : true;
        }
        spawnBox(row, static_cast<int>(i), sizeY, isPlayer, showNote);
    }
}

int GameController::getLanePosition(int noteId, Vector3& anchor) const {
    const int lane = std::clamp(((noteId % 4) + 4) % 4, 0, 3);
    const auto& t = defaulBoxPos[static_cast<size_t>(lane)];
    anchor = t ? t->localPosition() : Vector3{0, 0, 0};
    return lane;
}

Vector3 GameController::toContainerPosition(Vector3 point) const {
    const float drop = boxsContainer ? std::fabs(boxsContainer->position().y) : 0.f;
    return {point.x, drop + point.y, point.z};
}

engine::GameObject* GameController::getBoxObject(float sizeY) {
    const bool isLong = sizeY >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    RecyclePool& pool = isLong ? boxSquareLongPool : boxSquarePool;
    if (engine::GameObject* obj = pool.get()) return obj;
    const std::string& name = isLong ? boxSquareLongPrefab : boxSquarePrefab;
    engine::Resources& res = engine::Resources::current();
    engine::GameObject* obj = res.hasPrefab(name) ? res.instantiate(name) : nullptr;
    if (obj && !obj->getComponent<BoxBase>()) {
        Log::error("GameController: template \"" + name + "\" has no box; using a bare box");
        engine::destroy(obj);
        obj = nullptr;
    }
    if (!obj) {
        obj = engine::GameObject::create(isLong ? "BoxSquareLong" : "BoxSquare");
        obj->addComponent<BoxBase>();
    }
    if (boxsContainer) obj->transform()->setParent(boxsContainer.get(), false);
    pool.add(obj);
    obj->setActive(true);
    obj->getComponent<BoxBase>()->setInfo(this, &pool);
    return obj;
}

BoxBase* GameController::spawnBox(const ChartRow& row, int rowIndex, float sizeY, bool isPlayer, bool showNote) {
    MusicController* music = musicController.get();
    engine::GameObject* obj = getBoxObject(sizeY);
    BoxBase* box = obj->getComponent<BoxBase>();
    const NoteInfo& head = row.notes.front();
    const float anchorY = defaulBoxPos[0] ? defaulBoxPos[0]->localPosition().y : 0.f;
    const float y = anchorY + boxSpeed * (head.startTime + timePlayed - generateTime + GameConfig::delayTimePlayMusic +
                                          GameConfig::delayTimeDefault);
    Vector3 anchor;
    const int lane = getLanePosition(row.note_id, anchor);
    Vector3 pos;
    if (!lastBox && boxCount == 0)
        pos = {anchor.x, y, anchor.z};
    else if (rowIndex == 0 || !groupLeadTransform)
        pos = {anchor.x, y, 1};
    else
        pos = {anchor.x, groupLeadTransform->localPosition().y, 1};
    ++boxCount;
    const float length = row.length != 0 ? row.length : static_cast<float>(music ? music->levelData.minLength : 0);
    box->initBox(boxCount, row.num, row.speed, length, row.notes, row.extra_notes, pos, lane, row.note_id, !isPlayer,
                 showNote);
    box->setScaleBox(sizeY, row.num);
    box->isLastBox = music && boxCount == music->levelData.numNote;
    if (rowIndex == 0) groupLeadTransform = obj->transform();
    if (BoxBase* last = lastBox.get()) {
        box->previousBox = last;
        last->nextBox = box;
    }
    lastBox = box;
    return box;
}

std::vector<BoxBase*> GameController::boxesInUse() const {
    std::vector<BoxBase*> out;
    boxesInUse(out);
    return out;
}

void GameController::boxesInUse(std::vector<BoxBase*>& out) const {
    out.clear();
    for (const RecyclePool* pool : {&boxSquarePool, &boxSquareLongPool})
        for (const auto& h : pool->usedList)
            if (engine::GameObject* o = h.get())
                if (BoxBase* b = o->getComponent<BoxBase>(); b && b->inUse()) out.push_back(b);
}

void GameController::tickBoxes() {
    boxesInUse(scratch_);
    for (BoxBase* box : scratch_) {
        if (gameState != GameState::PLAYING) break;  // the frame ends with the state change
        box->frameUpdate();
    }
}

// ---- touches ----------------------------------------------------------------------------

void GameController::handleTouches() {
    const engine::Touches& frame = engine::Touches::current();
    if (frame.touches.empty()) {
        touchedBoxes.clear();
        return;
    }
    engine::Camera* cam = mainCamera.get();
    frameTouched_.clear();
    for (const engine::Touch& touch : frame.touches) {
        if (gameState != GameState::PLAYING) break;
        // A press or release is judged where the boxes stood at its own instant.
        const float at = touchTimePlayed(touch);
        if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * at, 0});
        const float containerY = boxsContainer ? boxsContainer->localPosition().y : 0.f;
        const Vector3 w = cam ? cam->screenToWorldPoint(touch.position) : Vector3{touch.position.x, touch.position.y, 0};
        const Vector3 point{w.x, std::fabs(containerY - w.y), 0};
        switch (touch.phase) {
            case engine::TouchPhase::Began: {
                getBoxTouched(point, false, false, touchScratch_);
                if (!touchScratch_.empty()) {
                    BoxBase* first = touchScratch_.front();
                    onTouchBeganBox(first);
                    frameTouched_.push_back(first);
                }
                checkMissPress(w.x, w.y, frameTouched_);
                break;
            }
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                getBoxTouched(point, true, true, touchScratch_);
                for (BoxBase* b : touchScratch_) {
                    onTouchHoldBox(b);
                    frameTouched_.push_back(b);
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                getBoxTouched(point, false, true, touchScratch_);
                for (BoxBase* b : touchScratch_) onTouchEndBox(b);
                break;
        }
    }
    if (boxsContainer) boxsContainer->setLocalPosition({0, -boxSpeed * timePlayed, 0});
    if (gameState != GameState::PLAYING) return;
    for (const auto& ref : touchedBoxes) {
        BoxBase* held = ref.get();
        if (!held) continue;
        const bool still = std::any_of(frameTouched_.begin(), frameTouched_.end(),
                                       [held](BoxBase* b) { return b->boxID == held->boxID; });
        if (still) continue;
        held->holdPastLine();  // the box slid out from under a finger still down
        held->touchEnd();
    }
    touchedBoxes.clear();
    for (BoxBase* b : frameTouched_) touchedBoxes.emplace_back(b);
}

float GameController::touchTimePlayed(const engine::Touch& touch) const {
    // A touch older than this waited out a stalled frame; further back it would reach boxes
    // no longer on screen when it came.
    constexpr double kMaxTouchAge = 0.25;
    if (!touch.time) return timePlayed;
    const double age = std::clamp(engine::Input::current().now() - *touch.time, 0.0, kMaxTouchAge);
    return timePlayed - static_cast<float>(age);
}

std::vector<BoxBase*> GameController::getBoxTouched(Vector3 point, bool skipShort, bool holding) {
    std::vector<BoxBase*> out;
    getBoxTouched(point, skipShort, holding, out);
    return out;
}

void GameController::getBoxTouched(Vector3 point, bool skipShort, bool holding, std::vector<BoxBase*>& out) {
    const Vector3 p{point.x, tapLineY(), point.z};
    out.clear();
    const auto pass = [&](bool near) {
        for (int longPass = skipShort ? 1 : 0; longPass < 2; ++longPass) {
            const RecyclePool& pool = longPass ? boxSquareLongPool : boxSquarePool;
            for (const auto& h : pool.usedList) {
                engine::GameObject* o = h.get();
                BoxBase* b = o ? o->getComponent<BoxBase>() : nullptr;
                if (!b || !b->inUse()) continue;
                const bool hit = near ? isTouchNearBox(p, *b, longPass == 1, false)
                                      : isTouchInBox(p, *b, longPass == 1, holding);
                if (hit) out.push_back(b);
            }
        }
    };
    pass(false);
    if (!holding && out.empty()) pass(true);
    // Lowest first, ties in pool order. A finger covers a handful of boxes at most, and an
    // insertion sort keeps the order without the buffer std::stable_sort asks for.
    for (size_t i = 1; i < out.size(); ++i) {
        BoxBase* b = out[i];
        const float y = b->transform()->localPosition().y;
        size_t j = i;
        for (; j > 0 && y < out[j - 1]->transform()->localPosition().y; --j) out[j] = out[j - 1];
        out[j] = b;
    }
}

bool GameController::isTouchInBox(Vector3 p, const BoxBase& box, bool isLong, bool holding) const {
    const Vector3 b = box.transform()->position();
    const float half = GameConfig::defaultBoxSize * 0.5f;
    return b.x - BoxBase::SIZE_X <= p.x && p.x <= b.x + BoxBase::SIZE_X && b.y - half <= p.y &&
           p.y <= b.y + std::max(half, box.sizeY) && !box.isOpponent && ((isLong && holding) || !box.isTouched);
}

bool GameController::isTouchNearBox(Vector3 p, const BoxBase& box, bool isLong, bool holding) const {
    const Vector3 b = box.transform()->position();
    const float x = BoxBase::SIZE_X + BoxBase::EXTRA_X;
    const float margin = GameConfig::boxTouchOffset * boxSpeed / GameConfig::defaultBoxSpeed;
    return b.x - x <= p.x && p.x <= b.x + x && b.y - margin <= p.y && p.y <= b.y + std::max(margin, box.sizeY) &&
           !box.isOpponent && ((isLong && holding) || !box.isTouched);
}

void GameController::onTouchBeganBox(BoxBase* box) {
    if (box && !box->isOpponent) box->touchedBox(tapLineY() - box->worldY());
}

void GameController::onTouchHoldBox(BoxBase* box) {
    if (!box || !box->canTouchLong) return;
    const float d = tapLineY() - box->worldY();
    box->longTouchedBox(d);
    box->getListNotes(d);
}

void GameController::onTouchEndBox(BoxBase* box) {
    if (!box) return;
    box->touchEnd();
    std::erase_if(touchedBoxes, [box](const engine::Ref<BoxBase>& r) { return r.get() == box; });
}

bool GameController::IsPressLine(float y) const {
    const float line = tapLineY();
    return line - GameConfig::boxTouchOffset <= y && y <= line + GameConfig::boxTouchOffset;
}

int GameController::GetLanePress(float x) const {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& t = defaulBoxPos[static_cast<size_t>(i)];
        if (!t) continue;
        const float d = std::fabs(t->position().x - x);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void GameController::checkMissPress(float x, float y, const std::vector<BoxBase*>& frameTouched) {
    if (!IsPressLine(y) || !frameTouched.empty()) return;
    const int lane = GetLanePress(x);
    if (lane >= 0 && lane < 4) MissPressButton(lane);
}

void GameController::MissPressButton(int lane) {
    PlayTouchAnim(lane);
    if (MapData* s = stage())
        if (s->myPlayer) s->myPlayer->MissNote(lane);
    svc().haptic(RoundServices::Haptic::Medium);
    if (MusicController* music = musicController.get())
        if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
    svc().playSFX("missnote" + std::to_string(std::uniform_int_distribution<int>(1, 3)(engine::App::get().random())));
    perfectCombo = 0;
    // Last: the decrease may end the round.
    if (!notDie)
        if (HealthBar* hb = healthBar.get()) hb->Decrease(1);
}

bool GameController::IsBoxTouchLine(const BoxBase& box) const {
    return std::fabs(box.worldY() - tapLineY()) <= GameConfig::boxTouchOffset;
}

// ---- lane effects and focus -------------------------------------------------------------

ImageAnimate* GameController::touchEffect(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(listTouchEffect.size())) return nullptr;
    return listTouchEffect[static_cast<size_t>(lane)].get();
}

void GameController::PlayTouchAnim(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->isLoop = false;
    effect->Play();
    engine::Transform* t = effect->transform();
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(t)));
    engine::Ref<engine::Transform> ref(t);
    engine::doLocalMoveY(t, -0.18f, 0.1f)->onComplete([ref] {
        if (engine::Transform* tt = ref.get()) engine::doLocalMoveY(tt, 0.f, 0.1f);
    });
}

void GameController::StartLoopTouchAnim(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->isLoop = true;
    effect->Play();
    engine::doLocalMoveY(effect->transform(), -0.18f, 0.1f);
}

void GameController::StopLoopTouchAnime(int lane) {
    ImageAnimate* effect = touchEffect(lane);
    if (!effect) return;
    effect->Stop();
    engine::doLocalMoveY(effect->transform(), 0.f, 0.1f);
}

void GameController::addTouchEffect(Vector3 position, int lane) {
    if (touchEffectPrefab.empty()) return;
    engine::GameObject* obj = touchEffectPool.get();
    if (!obj) {
        engine::Resources& res = engine::Resources::current();
        if (!res.hasPrefab(touchEffectPrefab)) return;
        obj = res.instantiate(touchEffectPrefab);
        if (!obj) return;
        touchEffectPool.add(obj);
    }
    // Enabling it burst its sparks (they fly from its own place): move and colour it now.
    obj->transform()->setPosition(position);
    if (TouchEffect* effect = obj->getComponent<TouchEffect>()) effect->SetColorId(lane);
    engine::Ref<engine::GameObject> ref(obj);
    engine::Ref<GameController> self(this);
    engine::delayedCall(1.f, [ref, self] {
        if (GameController* c = self.get())
            if (ref) c->touchEffectPool.release(ref.get(), false);
    });
}

void GameController::FocusCharacter(Character* c) {
    focusTimer = 0;
    focusedCharacter = c;
    engine::Transform* bg = background.get();
    if (!bg) return;
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(bg)));
    if (!c) {
        engine::doMoveX(bg, 0.f, 0.5f);
        return;
    }
    MapData* s = stage();
    const Vector3 p = (s && c == s->myPlayer.get()) ? c->GetLeftPosition() : c->GetRightPosition();
    engine::doMoveX(bg, bg->position().x - p.x, 0.5f);
}

void GameController::onBoxReachLine(BoxBase& box) {
    if (box.isTriggerPerfect) return;
    // A link counts only while it still names the neighbour spawned next to this box.
    BoxBase* next = box.nextBox.get();
    if (next && (next->boxID != box.boxID + 1 || !next->inUse())) next = nullptr;
    // The previous box by id: it may already be back in its pool, or reused for a later box.
    const bool previousMissed = box.boxID > 1 && !wasBoxTouched(box.boxID - 1);
    if (!box.isTouched && previousMissed)
        if (MusicController* music = musicController.get())
            if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
    const float now = engine::Time::time() - sceneStart_;
    MapData* s = stage();
    const auto focusSide = [&](bool opponent) {
        focusOnOpponent = opponent;
        if (s) FocusCharacter(opponent ? s->opPlayer.get() : s->myPlayer.get());
        lastFocusTime = now;
    };
    if (box.boxID == 1 || (next && next->isOpponent != box.isOpponent && now - lastFocusTime > GameConfig::minTimeChangeFocus &&
                           next->transform()->localPosition().y - box.transform()->localPosition().y >
                               GameConfig::minDistanceChangeFocus)) {
        const BoxBase& target = next ? *next : box;
        focusSide(target.isOpponent);
    } else if (box.isOpponent != focusOnOpponent && now - lastFocusTime > GameConfig::minTimeChangeFocus) {
        focusSide(box.isOpponent);
    }
    box.isTriggerPerfect = true;
}

// ---- judging and scoring ----------------------------------------------------------------

bool GameController::isTriggerEnterTop(const BoxBase& box) const {
    return topTransform && topTransform->localPosition().y >= box.worldY();
}
bool GameController::isTriggerEnterBottom1(const BoxBase& box) const {
    return bottom1Transform && bottom1Transform->localPosition().y >= box.worldY();
}
bool GameController::isTriggerExitBottom1(const BoxBase& box) const {
    return bottom1Transform && bottom1Transform->localPosition().y - box.worldY() >= box.sizeY;
}
bool GameController::isTriggerPerfect(BoxBase& box) {
    if (tapLineY() >= box.worldY()) {
        onBoxReachLine(box);
        return true;
    }
    return false;
}

HitRating GameController::ratingForDistance(float d) {
    const float a = std::fabs(d);
    if (a <= PERFECT_DISTANCE) return HitRating::PERFECT;
    if (a <= GOOD_DISTANCE) return HitRating::GOOD;
    if (a <= COOL_DISTANCE) return HitRating::COOL;
    return HitRating::BAD;
}

HitRating GameController::getHitRating(const BoxBase& box) const { return ratingForDistance(box.worldY() - tapLineY()); }

HitRating GameController::PlayBoxTouchedEffectText(BoxBase& box) {
    const HitRating rating = getHitRating(box);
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
    focusTimer = 0;
}

void GameController::MissNote(int count) {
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
        if (boxNumTxtPrefab.empty() || !res.hasPrefab(boxNumTxtPrefab)) {
            Log::warning("GameController: no score text template \"" + boxNumTxtPrefab + "\"");
            return;
        }
        obj = res.instantiate(boxNumTxtPrefab);
        if (!obj) return;
        GameStatic* state = GameStatic::ins.get();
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
    if (judged == 0) return 10000;
    return int64_t{hitCount} * 10000 / judged;
}

void GameController::countHit() {
    ++hitCount;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
}

void GameController::countBoxPass() {
    ++totalBoxPassed;
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
}

float GameController::GetAccuracy() const { return static_cast<float>(GetAccuracyHundredths()) / 100.f; }

std::string GameController::accuracyText(int64_t hundredths) {
    const bool negative = hundredths < 0;
    const int64_t a = negative ? -hundredths : hundredths;
    std::string out = (negative ? "-" : "") + std::to_string(a / 100);
    const int64_t frac = a % 100;
    if (frac != 0) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10) out += static_cast<char>('0' + frac % 10);
    }
    return out;
}

std::string GameController::GetAccuracyText() const { return accuracyText(GetAccuracyHundredths()); }
