#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "round/chart/BPMTick.h"
#include "round/chart/ChartSegment.h"
#include "round/chart/IRoundStarter.h"
#include "round/chart/LevelData.h"
#include "round/chart/MusicPlayer.h"
#include "state/catalogue/Song.h"

using BPMTickHandler = std::function<void(int)>;

// One round's chart and audio: loads both, tells the round when the audio is ready, hands out the
// chart's row groups as they fall due (one group per call), raises one beat per beat (on the
// scene clock until the audio runs, then on the audio clock), finds the song's end and grades
// progress into stars.
class MusicController : public BPMTick {
public:
    using Group = ChartSegment::Group;

    static constexpr int kStarPercent1 = 30;
    static constexpr int kStarPercent2 = 60;
    static constexpr int kStarPercent3 = 99;
    static constexpr int64_t kBonusNotes = 150;
    static constexpr int64_t kBonusPerNotes = 400;

    IRoundStarter* gameController = nullptr;
    LevelData levelData;
    int currentSegmentIndex = 0;
    int currentNoteIndex = 0;
    int currentNoteBonus = 0;
    int maxNoteBonus = 0;
    bool canStartGame = false;
    bool canGenerateNextNote = false;
    float nextBonusTime = 0;
    float totalTime = 0;
    Song currentSong;
    engine::Ref<MusicPlayer> musicPlayer;
    engine::Signal<int> onBPMTick;
    int64_t audioBeatIndex = 0;
    int64_t sceneBeatIndex = 0;
    int testNoteIndex = 0;
    int testSegmentIndex = 0;

    virtual bool CheckEndSong();
    virtual void resetData();
    virtual bool IsOnlineSong();
    virtual void SetCanStartGame(bool value);
    // The batch stays valid until the next bonus request.
    virtual Group* getNextNotesBonusTime(float time);
    virtual bool CanGenerateNextNote();
    virtual Group* getNextNotes(bool isBonusTime, float time);
    virtual int GetGameStarByNotePass(int notePass);
    // Rows skipped by playing the chart up to `time`.
    virtual int64_t resetDataForRevival(float time);
    virtual void LoadMusic(const Song& song);
    virtual void PauseMusic();
    virtual bool CanStartGame();
    virtual float GetCurrentTimePlay();
    virtual void PlayMusic();
    virtual void SetTimePlayMusic(float seconds);
    virtual void SetCanGenerateNextNote(bool value);
    virtual void LoadLevelData(const Song& song);

    void Init(const Song& song, IRoundStarter* controller);
    // The next due group of the chart, in file order; null when none is due or the chart is done.
    Group* getNextNotesByData(float time);
    Group* GetNextNoteByDataForTest(float time);
    void OnSongAudioLoaded();
    void OnSongAudioLoadError();
    void Dispose();

    // Seconds of scaled time since the scene (this component) was created.
    double sceneTime() const;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    // Beat rule for one clock; true when a beat fired.
    bool beatOn(double clock, int64_t& index);
    Group* nextGroup(int& segmentIndex, int& noteIndex, bool NoteInfo::*flag, float time);
    IRoundStarter* round() const;
    void unsubscribePlayer();

    double sceneStart_ = 0;
    Group bonusRows_;
    engine::Ref<engine::Component> roundAlive_;
    bool roundIsComponent_ = false;
    engine::Ref<MusicPlayer> subscribedPlayer_;
    engine::Signal<>::Token loadedToken_ = 0;
    engine::Signal<>::Token errorToken_ = 0;
};
