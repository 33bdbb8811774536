#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "round/BoxBase.h"
#include "round/GameState.h"
#include "round/HitRating.h"
#include "round/IRoundDebugSettings.h"
#include "round/IRoundHudController.h"
#include "round/RecyclePool.h"
#include "round/RoundServices.h"
#include "round/chart/IRoundStarter.h"
#include "round/chart/MusicController.h"
#include "round/hud/HealthBar.h"
#include "round/hud/IRoundHud.h"
#include "round/stage/MapData.h"
#include "state/PortRef.h"
#include "state/RoundPort.h"
#include "state/catalogue/Song.h"

class Character;
class ImageAnimate;

// Runs one round in scene "Game": stage set-up, count-in, the frame loop while PLAYING (note
// generation, touches, boxes), and the way out at the song's end or at death.
// The body follows that life, one file each: GameController.cpp (set-up to count-in),
// GameControllerFrame.cpp, GameControllerTouches.cpp, GameControllerJudging.cpp, GameControllerEnd.cpp.
class GameController : public engine::Component, public IRoundStarter, public RoundPort, public IRoundHudController {
public:
    static engine::Ref<GameController> THIS;
    static inline bool notDie = false;

    static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = 2.8f;
    static constexpr float PERFECT_DISTANCE = 1.f;
    static constexpr float GOOD_DISTANCE = 2.f;
    static constexpr float COOL_DISTANCE = 4.f;
    static constexpr int SCORE_NOTE_SINGLE = 1;
    static constexpr int SCORE_TOUCHED_GOOD = 2;
    static constexpr int SCORE_TOUCHED_COOL = 1;
    static constexpr int NUMBER_NOTE_BONUS = 150;
    static constexpr int TOTAL_NOTE_ABS_PER_SONG = 400;
    static constexpr float kDefaultBpm = 120.f;

    RecyclePool boxSquarePool, boxSquareLongPool, boxNumPool, touchEffectPool;
    engine::Ref<engine::Transform> boxsContainer;
    // Template names registered with the resources; the stage's own replace the box ones.
    std::string boxSquarePrefab = "BoxSquare";
    std::string boxSquareLongPrefab = "BoxSquareLong";
    std::string boxNumTxtPrefab;
    std::string touchEffectPrefab;
    std::array<engine::Ref<engine::Transform>, 4> defaulBoxPos;
    engine::Ref<engine::Camera> mainCamera;
    GameState gameState = GameState::PREPARING;
    int score = 0;
    int boxCount = 0;
    int totalBoxPassed = 0;
    std::vector<engine::Ref<BoxBase>> touchedBoxes;
    float gameSpeed = 1;
    float boxSpeed = 8;
    float timeMoving = 1;
    float distanceMoving = 0;
    engine::Ref<engine::Transform> groupLeadTransform;
    float currentTimeMusic = 0;
    int timeWaitBeforStart = 4;
    bool hasStarted = false;
    engine::Ref<MusicController> musicController;
    engine::Ref<engine::Transform> bottom1Transform, topTransform;
    engine::Ref<engine::Transform> tTapArea;
    std::string gDefaultTapArea = "DefaultTapArea";
    std::string songID;
    std::vector<engine::Ref<ImageAnimate>> listTouchEffect;  // index = lane
    engine::Ref<engine::Transform> background;
    engine::Ref<HealthBar> healthBar;
    engine::Ref<engine::GameObject> gGameOver;
    PortRef<IRoundHud> gameUI;
    engine::Ref<MapData> mapData;
    bool canStart = true;
    int missCount = 0;
    // Player boxes hit (judged at their first touch); with missCount, the boxes judged so far.
    int hitCount = 0;
    bool isDataSwap = false;
    float focusTimer = 0, focusInterval = 2;
    engine::Ref<Character> focusedCharacter;
    float lastPlayerNoteEnd = -10;
    float generateTime = 0;
    float timePlayed = 0;
    engine::Ref<BoxBase> lastBox;
    int perfectCombo = 0;
    float lastFocusTime = 0;
    bool focusOnOpponent = true;

    // Outside services; the base set when the scene installs none.
    std::shared_ptr<RoundServices> services;
    // The debug settings the round reads; with none the opponent's notes are drawn.
    std::shared_ptr<const IRoundDebugSettings> debugSettings;

    // IRoundStarter / RoundPort.
    void startGame(int mode) override;
    float currentBoxSpeed() const override { return boxSpeed; }
    void ReloadScene() override;

    // IRoundHudController.
    int getScore() const override { return score; }
    std::optional<int> runScoreBeforeRound() const override {
        return resultStored_ ? std::optional<int>(runScoreBefore_) : std::nullopt;
    }
    const Song* roundSong() const override { return resultStored_ ? &song_ : nullptr; }
    int getMissCount() const override { return missCount; }
    bool isPaused() const override { return gameState == GameState::PAUSE; }
    void PauseGame() override;
    void ResumeGame() override;
    // Pause and resume with the pause screen, as its buttons do (the P key, the window focus).
    void PauseWithScreen();
    void ResumeWithScreen();
    void GoToHome() override;
    void gameOver() override;
    void PreGameOver();
    void NextLevel();
    void PreviousLevel();
    // Stores the finished round (high scores, the story's unlocks) once; NextLevel moves on.
    void storeRoundResult();
    void onSongEnd();
    void FocusCharacter(Character* c);
    // The text and the flag come from a menu path that passes them; they are not used.
    void initGame(const Song& song, const std::string& unusedText = "", bool unusedFlag = false) override;
    void replay();
    bool isPlaying() const { return gameState == GameState::PLAYING; }
    bool isPreparing() const { return gameState == GameState::PREPARING; }
    void updateScore(int s);
    void OnApplicationPause(bool paused);
    // Kept for the menu path that calls it; there is no saved round to load.
    void loadOldGame() override {}

    // Revival from the replay screen: a rewarded advertisement; success keeps the score in the
    // run and replays the song, anything else ends the round. Acts once per round.
    void RequestRevival() override;
    void OnRevivalSuccess();

    // Speed.
    void ChangeSpeed(float s);
    void resetSpeed();
    bool changeGameSpeed(float s);
    float GetTrueSpeed() const;
    int GetScoreBonusBySpeed() const;
    int GetScoreBonusByGameSpeed() const;

    // Judging and scoring.
    HitRating getHitRating(const BoxBase& box) const;
    static HitRating ratingForDistance(float d);
    HitRating PlayBoxTouchedEffectText(BoxBase& box);
    int GetScoreTouchedBonus(HitRating rating) const;
    void TruePressButton(bool isOpponentHit);
    void MissNote(int count);
    // A floating "+n" that follows the box until it leaves (from the score-text pool).
    void playAddScoreText(BoxBase& box, int amount);
    float GetAccuracy() const override;
    // The share of judged player boxes that were hit, in hundredths of a percent, truncated
    // (so never 100 after a miss, never below 0); 10000 before the first judgement.
    int64_t GetAccuracyHundredths() const;
    // A player box was hit: the accuracy moves at once, not when the hold ends.
    void countHit();
    // "90", "66.66", "-100".
    std::string GetAccuracyText() const;
    static std::string accuracyText(int64_t hundredths);
    // A box left the screen: the score line is redrawn, its numbers now final for that box.
    void countBoxPass();
    int difficultyValue() const;

    // Trigger tests, comparing a line's y with the box's world y.
    bool isTriggerEnterTop(const BoxBase& box) const;
    bool isTriggerEnterBottom1(const BoxBase& box) const;
    bool isTriggerExitBottom1(const BoxBase& box) const;
    bool isTriggerPerfect(BoxBase& box);
    float tapLineY() const;
    // World height of the health bar's top edge: a missed box has faded out by then.
    float missFadeFloor() const;

    // Frame loop pieces.
    void generateNotes();
    BoxBase* spawnBox(const ChartRow& row, int rowIndex, float sizeY, bool isPlayer, bool showNote);
    engine::GameObject* getBoxObject(float sizeY);
    int getLanePosition(int noteId, engine::Vector3& anchor) const;
    // A point given from the container's top: x and z kept, y lifted by the container's drop.
    engine::Vector3 toContainerPosition(engine::Vector3 point) const;
    std::vector<BoxBase*> getBoxTouched(engine::Vector3 point, bool skipShort, bool holding);
    // The same into `out` (emptied first), so a frame can reuse one vector.
    void getBoxTouched(engine::Vector3 point, bool skipShort, bool holding, std::vector<BoxBase*>& out);
    bool isTouchInBox(engine::Vector3 p, const BoxBase& box, bool isLong, bool holding) const;
    bool isTouchNearBox(engine::Vector3 p, const BoxBase& box, bool isLong, bool holding) const;
    void onTouchBeganBox(BoxBase* box);
    void onTouchHoldBox(BoxBase* box);
    void onTouchEndBox(BoxBase* box);
    void checkMissPress(float x, float y, const std::vector<BoxBase*>& frameTouched);
    bool IsPressLine(float y) const;
    int GetLanePress(float x) const;
    void MissPressButton(int lane);
    bool IsBoxTouchLine(const BoxBase& box) const;
    void onBoxReachLine(BoxBase& box);
    // Hits by box id for this round, kept after a box has gone back to its pool.
    void markBoxTouched(int id);
    bool wasBoxTouched(int id) const;
    void PlayTouchAnim(int lane);
    void StartLoopTouchAnim(int lane);
    void StopLoopTouchAnime(int lane);
    void addTouchEffect(engine::Vector3 position, int lane);
    ImageAnimate* touchEffect(int lane) const;

    // Boxes in use, short ones first (pool order).
    std::vector<BoxBase*> boxesInUse() const;
    // The same into `out` (emptied first).
    void boxesInUse(std::vector<BoxBase*>& out) const;
    // The music has been started for this round.
    bool musicStarted() const { return musicStarted_; }
    const Song& currentSong() const { return song_; }
    std::string progressionName() const;
    // Places the lane keys at the lane anchors on screen.
    void registerLaneKeys();

    // Count-in routines.
    engine::Routine PrepareStartCor(bool isPause, uint64_t generation);
    engine::Routine StartPlayingCor(float ms, bool isPause, uint64_t generation);
    engine::Routine PlayStartAnimationsCor();
    engine::Routine PlayEndAnimationsCor();
    engine::Routine PlayLoseAnimationsCor();
    engine::Routine ReloadGameCor();
    engine::Routine GoToHomeCor();
    engine::Routine RunAnimation(engine::GameObject* anim);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

private:
    static constexpr const char* kTutorial = "tutorial";

    void _Replay();
    void resetBoard(bool destroyAll);
    void scaleLayout(float oldSize, float newSize);
    void calcDistanceMoving();
    void handleTouches();
    // The song time (as timePlayed) at which a touch happened: its event time where known.
    float touchTimePlayed(const engine::Touch& touch) const;
    void tickBoxes();
    void advanceClocks(float dt);
    RoundServices& svc();
    IRoundHud* hud() const { return gameUI.get(); }
    MapData* stage() const { return mapData.get(); }
    void useDefaultStage();
    bool songUsable() const;

    Song song_;
    bool musicStarted_ = false;
    uint64_t countInGeneration_ = 0;  // bumped by a pause: older count-ins stop
    bool pausedByFocus_ = false;      // the pause came from the window losing focus
    bool leaving_ = false;            // a scene change is under way
    bool finalOver_ = false;          // gameOver() ran
    bool revivalAsked_ = false;
    bool revived_ = false;
    bool homeBound_ = false;
    bool sceneRequested_ = false;
    bool resultStored_ = false;
    int runScoreBefore_ = 0;
    bool hasNextSong_ = false;  // what storing the result found after this song
    int dieToken_ = 0;
    float sceneStart_ = 0;
    std::vector<BoxBase*> frameTouched_;
    std::vector<BoxBase*> scratch_;
    std::vector<BoxBase*> touchScratch_;
    std::vector<uint8_t> touchedIds_;  // index = box id
};
