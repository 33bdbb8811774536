// The round's controller from set-up to the count-in: the stage and lanes, the speed, pauses.
#include "round/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenHelpers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "round/hud/effects/ImageAnimate.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"

using engine::Log;
using engine::Vector3;

// Set by the controller that wakes up last; onDestroy clears it only when it still points to the
// controller being destroyed.
engine::Ref<GameController> GameController::THIS;

namespace {
// Width over height, 0.5625. start() caps it with the configured aspect before sizing the camera.
constexpr float kScreenAspect = 1080.f / 1920.f;
}  // namespace

// The base set is created on first use, so callers in the round can use the result without a null
// check.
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

// The index is appended without a separator: id "abc" at index 3 gives "abc3", and with no
// LevelController the index is 0.
std::string GameController::progressionName() const {
    const int index = LevelController::ins ? LevelController::ins->currentSongId : 0;
    return songID + std::to_string(index);
}

int GameController::difficultyValue() const {
    return LevelController::ins ? static_cast<int>(LevelController::ins->gameDifficultMode) : 1;
}

// Until initGame has placed the tap area, the configured line height stands in for it.
float GameController::tapLineY() const { return tTapArea ? tTapArea->position().y : GameConfig::linePositionY; }

// Takes the highest top edge among the bar and its two faces in screen units and converts that to
// a world height. Without a camera or a bar it falls back to the bottom line, or to 2 units under
// the tap line when that is not set either.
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
        // With a configured cap of 0.5625 or more this gives 3.2 / 0.5625, about 5.69; a smaller
        // cap gives a larger size. The old and new sizes are kept for scaleLayout.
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
    // The order from here matters: scaling needs the tap area made by initGame, the distance is
    // measured on the scaled positions, and _Replay divides that distance by the speed to get
    // timeMoving.
    scaleLayout(oldSize, newSize);
    calcDistanceMoving();
    _Replay();
    svc().endLoading();
    if (IRoundHud* h = hud()) h->UpdateScoreInfo();
    svc().stopBGM();
    if (GameConfig::isBannerInGame == 0) svc().hideBannerView();
    engine::Analytics::current().progressionEvent("Start", progressionName());
    // Runs after the camera size and the layout are final, because the lane keys are stored as
    // screen positions.
    registerLaneKeys();
}

// A bare object with a MapData component, so the rest of initGame has a stage to read even when
// the song brings none.
void GameController::useDefaultStage() {
    engine::GameObject* go = engine::GameObject::create("DefaultStage");
    if (background) go->transform()->setParent(background.get(), false);
    mapData = go->addComponent<MapData>();
}

// Builds the round around one song: chart and audio first, then the stage, then what depends on
// the stage, namely the tap area, box templates, characters, beats and health bar. An unusable
// chart or a missing stage is logged and replaced by defaults, so set-up still runs to its end.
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
            // The music controller gets the same fallback tempo that focusInterval is computed
            // from below.
            music->bpm = static_cast<int>(kDefaultBpm);
        }
    } else {
        Log::error("GameController: no music controller; the round cannot start");
    }
    // Beats turned into seconds: 8 beats at 120 bpm give 8 * 60 / 120 = 4 seconds.
    focusInterval = static_cast<float>(GameConfig::beatsPerFocusChange) * 60.f / bpm;
    Log::info(" time change focus num " + std::to_string(GameConfig::beatsPerFocusChange) + " + bpm " +
              std::to_string(static_cast<int>(bpm)) + " ");
    if (music) music->LoadMusic(song);

    if (background) {
        engine::GameObject* stageObject = engine::Resources::current().instantiate("maps/" + song.id);
        MapData* stageData = stageObject ? stageObject->getComponent<MapData>() : nullptr;
        if (stageData) {
            engine::Transform* t = stageObject->transform();
            // Local scale and position are read before the parent changes and written back after
            // it, so the stage keeps its own values under the background.
            const Vector3 scale = t->localScale();
            const Vector3 pos = t->localPosition();
            t->setParent(background.get(), false);
            t->setLocalScale(scale);
            t->setLocalPosition(pos);
            stageObject->setActive(true);
            mapData = stageData;
        } else {
            // An object without MapData cannot serve as a stage, so it is removed instead of
            // staying beside the default one.
            if (stageObject) engine::destroy(stageObject);
            Log::error("GameController: no stage \"maps/" + song.id + "\"; using the default stage");
        }
    }
    // Also reached when there is no background, since the song's stage is not looked up then.
    if (!mapData) useDefaultStage();
    MapData* stage = mapData.get();

    // The stage's own tap area wins over the default name. If that name has no prefab, an empty
    // object takes its place, so tTapArea is set in every case.
    const std::string tapName = stage->tapArea.empty() ? gDefaultTapArea : stage->tapArea;
    engine::GameObject* tap = engine::Resources::current().hasPrefab(tapName)
                                  ? engine::Resources::current().instantiate(tapName)
                                  : nullptr;
    if (!tap) tap = engine::GameObject::create("TapArea");
    tap->transform()->setParent(transform(), false);
    tap->transform()->setPosition({0, GameConfig::linePositionY, 0});
    tTapArea = tap->transform();
    listTouchEffect.clear();
    // The order in which the children are found becomes the lane index of the touch effects.
    for (ImageAnimate* effect : tap->getComponentsInChildren<ImageAnimate>()) listTouchEffect.emplace_back(effect);

    // An empty name keeps the template already set, so a stage may replace one box kind and leave
    // the other.
    if (!stage->shortNote.empty()) boxSquarePrefab = stage->shortNote;
    if (!stage->longNote.empty()) boxSquareLongPrefab = stage->longNote;

    // A swap request for a song whose second character is locked is dropped from the run itself,
    // not just skipped for this stage.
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
        // The callback captures this controller, so the token is kept for onDestroy to unsubscribe
        // with.
        dieToken_ = hb->onDie.subscribe([this] { PreGameOver(); });
        hb->Reset(PortRef<IStageIcons>(stage));
    }
    // startGame returns at once while canStart is false, which holds the count-in back behind a
    // stage's opening animations.
    if (stage->listStartAnimation.empty()) {
        canStart = true;
    } else {
        canStart = false;
        startRoutine(PlayStartAnimationsCor());
    }
}

// Moves the lines and scales the background by the ratio of camera sizes, so they keep their place
// on screen. From size 5 to 6 the ratio is 1.2 and a line at -4 goes to -4.8; an old size of 0
// leaves the ratio at 1.
void GameController::scaleLayout(float oldSize, float newSize) {
    const float r = oldSize > 0 ? newSize / oldSize : 1.f;
    if (bottom1Transform) bottom1Transform->setLocalPosition(bottom1Transform->localPosition() * r);
    if (topTransform) topTransform->setLocalPosition(topTransform->localPosition() * r);
    // Computed from the configured height, not from the current position, and this also sets x and
    // z to 0.
    if (tTapArea) tTapArea->setLocalPosition(Vector3{0, GameConfig::linePositionY, 0} * r);
    if (background) background->setLocalScale(background->localScale() * r);
}

// The first lane's anchor stands for all four: an anchor at y 6 and a tap line at -2 give a
// distance of 8.
void GameController::calcDistanceMoving() {
    const float anchorY = defaulBoxPos[0] ? defaulBoxPos[0]->position().y : 0.f;
    distanceMoving = anchorY - tapLineY();
    Log::info("distanceMoving :: " + std::to_string(distanceMoving));
}

// Shared by the first start and by replay(), so both raise the play count. The boxes are destroyed
// here, not released for reuse.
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

// Empties the pools and returns the clocks, the container and the touch records to their starting
// values. Score, misses and hits are left alone; _Replay clears those.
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
    // The container moves during play, so it has to be back at its origin before new boxes are
    // placed under it.
    if (boxsContainer) boxsContainer->setLocalPosition({0, 0, 0});
    // These references point at boxes that have just been destroyed or released, so they must not
    // survive into the next run.
    touchedBoxes.clear();
    lastBox = nullptr;
    groupLeadTransform = nullptr;
    // Sized once for the chart (a declared count far beyond its rows grows as boxes come).
    MusicController* music = musicController.get();
    constexpr int kPresized = 1 << 14;
    // One entry more than the note count, so ids 0 to numNote fit: 200 notes give 201 entries. The
    // clamp turns a negative count into 0 and limits the first allocation to 16385 entries.
    touchedIds_.assign(static_cast<size_t>(std::clamp(music ? music->levelData.numNote : 0, 0, kPresized)) + 1, 0);
}

void GameController::markBoxTouched(int id) {
    if (id < 0) return;
    // An id past the presized range grows the table: id 300 in a table of 201 entries makes it 301
    // long, with the new entries at 0.
    if (static_cast<size_t>(id) >= touchedIds_.size()) touchedIds_.resize(static_cast<size_t>(id) + 1, 0);
    touchedIds_[static_cast<size_t>(id)] = 1;
}

// An id that is negative or beyond the table counts as not touched.
bool GameController::wasBoxTouched(int id) const {
    return id >= 0 && static_cast<size_t>(id) < touchedIds_.size() && touchedIds_[static_cast<size_t>(id)];
}

void GameController::onDestroy() {
    engine::doKill(engine::TweenId(static_cast<const engine::Object*>(this)));
    if (background) engine::doKill(engine::TweenId(background));
    if (HealthBar* hb = healthBar.get()) hb->onDie.unsubscribe(dieToken_);
    if (MusicController* music = musicController.get()) music->Dispose();
    // If another controller has already taken THIS in its awake(), both the reference and the lane
    // keys are left to it.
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
    // A lane without an anchor is skipped and keeps whatever position the input had for it.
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
    // A base speed of 8 with an offset of 1 and a multiple of 1.5 gives (8 + 1) * 1.5 = 13.5.
    float s = (GameConfig::defaultBoxSpeed + offset) * song_.GetSpeedMultiple(mode);
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds;
    // isfinite adds infinity.
    if (!(s > 0) || !std::isfinite(s)) {
        const float fallback = GameConfig::defaultBoxSpeed > 0 ? GameConfig::defaultBoxSpeed : 8.f;
        Log::warning("GameController: box speed " + std::to_string(s) + " is not usable, using " +
                     std::to_string(fallback));
        s = fallback;
    }
    ChangeSpeed(s);
}

// Keeps boxSpeed and the fall time together: a distance of 8 at speed 4 takes 2 seconds. It reads
// distanceMoving as it stands, so calcDistanceMoving has to run before it. Zero, negative and NaN
// speeds leave everything unchanged.
void GameController::ChangeSpeed(float s) {
    if (!(s > 0)) return;
    boxSpeed = s;
    timeMoving = distanceMoving / s;
    const DifficultMode mode = LevelController::ins ? LevelController::ins->gameDifficultMode : DifficultMode::normal;
    Log::info("speed change :: " + std::to_string(s) + " - timeMoving :: " + std::to_string(timeMoving) +
              " - distanceMoving :: " + std::to_string(distanceMoving) +
              "--- speed multiple : " + std::to_string(song_.GetSpeedMultiple(mode)));
}

// The engine's time scale and the music's playback speed change together, so boxes and audio stay
// in step. Returns false for an unusable speed or one already in effect.
bool GameController::changeGameSpeed(float s) {
    if (!(s > 0) || s == gameSpeed) return false;
    engine::Time::setTimeScale(s);
    gameSpeed = s;
    if (MusicController* music = musicController.get())
        if (MusicPlayer* player = music->musicPlayer.get()) player->ChangePlaybackSpeed(s);
    return true;
}

// The chart's speed before the difficulty multiple, unlike boxSpeed, which includes it.
float GameController::GetTrueSpeed() const {
    MusicController* music = musicController.get();
    return GameConfig::defaultBoxSpeed + (music ? music->levelData.speedOffset : 0.f);
}
// Whole units above the default speed: 10.7 against a default of 8 gives 2, and a slower round
// gives 0.
int GameController::GetScoreBonusBySpeed() const {
    return static_cast<int>(std::floor(std::max(0.f, boxSpeed - GameConfig::defaultBoxSpeed)));
}
// A game speed of 1.5 gives 5; below 1 the result is negative, so 0.5 gives -5.
int GameController::GetScoreBonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1) * 10); }

// ---- count-in ---------------------------------------------------------------------------

void GameController::startGame(int mode) {
    if (!canStart) return;
    MusicController* music = musicController.get();
    if (!music) return;
    // Mode 2 skips the check that the music is ready; the other modes return here and need a later
    // call.
    if (mode != 2 && !music->CanStartGame()) return;
    // A chart that did not load has nothing to play and must not count as passed.
    if (!songUsable()) {
        Log::error("GameController: chart of " + songID + " is not loaded; the round does not start");
        return;
    }
    if (hasStarted) return;  // the count-in runs once; a resume has its own
    if (gameState == GameState::PAUSE) return;  // the resume starts it
    // Set before the routine starts, so a second call during the count-in returns above.
    hasStarted = true;
    if (mode > 0) music->SetCanGenerateNextNote(true);
    startRoutine(PrepareStartCor(false, countInGeneration_));
}

// Waits for the end of the frame, then starts the timed wait and the count shown on the HUD. The
// generation is the value at the time of the call; if a pause has raised the counter since, this
// routine stops.
engine::Routine GameController::PrepareStartCor(bool isPause, uint64_t generation) {
    engine::WaitForEndOfFrame endOfFrame;
    co_await endOfFrame;
    if (generation != countInGeneration_) co_return;
    // A resume waits a full 3 seconds. A first start takes the fall time into account: with
    // timeMoving 1 it waits 2 seconds, and with timeMoving 4 it waits 1, because of the absolute
    // value.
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
        // If the pause came before the music had started, nothing is resumed here and the frame
        // loop still starts it.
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
    // The state check alone would not stop an old count-in: after a quick resume the state is
    // PREPARING again, and both the old and the new one could go on to PLAYING.
    ++countInGeneration_;
    if (MusicController* music = musicController.get()) music->PauseMusic();
}

void GameController::ResumeGame() {
    if (gameState != GameState::PAUSE) return;
    // Must come before startGame, which returns while the state is PAUSE.
    gameState = GameState::PREPARING;
    pausedByFocus_ = false;
    // With no play time yet, the pause fell into the first count-in, so that one is run again
    // instead of the resume variant. If no count-in had begun, startGame applies its own checks.
    if (hasStarted)
        startRoutine(PrepareStartCor(timePlayed > 0, countInGeneration_));
    else
        startGame(1);
}

// Acts on the game screen alone. Losing the focus during a count-in does not pause, since that
// needs PLAYING.
void GameController::OnApplicationPause(bool paused) {
    GameStatic* state = GameStatic::ins.get();
    if (!state || state->currentScreen != GameScreen::GAME_SCREEN) return;
    // The pause screen comes and goes with it, so the player sees why the round stands still.
    if (paused && gameState == GameState::PLAYING) {
        PauseWithScreen();
        // Set after the pause because PauseGame clears the flag.
        pausedByFocus_ = true;
    } else if (!paused && pausedByFocus_) {
        // A pause the player made stays until the player resumes it.
        ResumeWithScreen();
    }
}

void GameController::PauseWithScreen() {
    PauseGame();
    // PauseGame may have refused, so the screen is shown only if the round really is paused. A
    // call during an existing pause shows it again.
    if (gameState == GameState::PAUSE)
        if (IRoundHud* h = hud()) h->ShowPauseScreen(true);
}

void GameController::ResumeWithScreen() {
    if (gameState != GameState::PAUSE) return;
    if (IRoundHud* h = hud()) h->ShowPauseScreen(false);
    ResumeGame();
}

// The engine's hook passes straight to the public method, which other code can call too.
void GameController::onApplicationPause(bool paused) { OnApplicationPause(paused); }
