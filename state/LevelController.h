#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "state/DifficultMode.h"
#include "state/GameMode.h"
#include "state/catalogue/Song.h"
#include "state/catalogue/SongData.h"

// The state of one run across scene loads: mode, difficulty, story week, the current catalogue
// index and the scores summed over the run. One persistent instance for the whole application.
class LevelController : public engine::Component {
public:
    static engine::Ref<LevelController> ins;

    std::shared_ptr<SongData> songData;
    int currentSongId = 0;  // an index into songData->listSong, not a song id
    GameMode gameMode = GameMode::StoryMode;
    DifficultMode gameDifficultMode = DifficultMode::normal;
    int currentScore = 0;
    int currentWeek = 0;
    bool isSwapCharacter = false;
    int weekScore = 0;
    int lastScoredWeek = -1;
    bool forcePlay = false;

    static constexpr const char* kWeekUnlockKey = "current-week-unlock";

    // The catalogue is passed in so it is there from creation on.
    explicit LevelController(std::shared_ptr<SongData> data = nullptr);

    void StartGame(GameMode mode, const std::string& levelId, bool forcePlay);
    // Null (and an error line) when the index lies outside the catalogue.
    Song* GetCurrentSong() const;
    Song* NextSong();
    Song* PreviousSong();
    std::vector<Song*> GetWeekSong(int week) const;
    int GetMaxWeek() const;
    void AddScore(int score);
    bool CanUnlockSong() const;

    // Debug console commands "cl", "nl", "cw", "cli"; they act on `ins`.
    static void ChangeLevel(int index);
    static void NextLevel();
    static void ChangeWeek(int week);
    static void ChangeLevelId(const std::string& id);

protected:
    void awake() override;
    void onDestroy() override;

private:
    int songCount() const;
    // Index of the song with this id; -1 when none.
    int indexOfId(const std::string& id) const;
    static void reloadRound();
    static void registerCommands();
};
