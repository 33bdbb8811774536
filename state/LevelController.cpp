/*
 * Tracks which song is being played and adds up the scores of a run. StartGame picks the first
 * index and clears the sums, AddScore feeds GameStatic's high scores as songs end, and NextSong or
 * PreviousSong move the index; in story mode NextSong also advances the stored week unlock. The
 * catalogue pointers returned here point into songData->listSong, so they hold until that list is
 * resized or released. The console commands change the index through ins and then ask the scene's
 * round to reload.
 */
#include "state/LevelController.h"

#include <algorithm>
#include <limits>

#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/DebugConsole.h"
#include "state/GameStatic.h"
#include "state/config/GameConfig.h"

using engine::Log;

engine::Ref<LevelController> LevelController::ins;

LevelController::LevelController(std::shared_ptr<SongData> data) : songData(std::move(data)) {}

void LevelController::awake() {
    // A second instance, such as one brought in by a later scene, removes itself and returns
    // before the set-up below, so analytics and commands are initialised by the surviving one.
    if (ins && ins.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    engine::dontDestroyOnLoad(gameObject());
    ins = this;
    engine::Analytics::current().initialize();
    registerCommands();
}

void LevelController::onDestroy() {
    // A duplicate being destroyed must not clear the handle to the survivor.
    if (ins.get() == this) ins.reset();
}

// Returned as int so that songCount() - 1 is -1 for an empty catalogue; with size_t it would wrap
// to a huge number and the bounds tests would pass.
int LevelController::songCount() const { return songData ? static_cast<int>(songData->listSong.size()) : 0; }

// Linear search; with duplicate ids the first entry wins.
int LevelController::indexOfId(const std::string& id) const {
    if (!songData) return -1;
    const auto& list = songData->listSong;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return -1;
}

// In story mode levelId is replaced by the first song of currentWeek, so currentWeek has to be set
// before this call.
void LevelController::StartGame(GameMode mode, const std::string& levelId, bool force) {
    gameMode = mode;
    forcePlay = force;
    std::string id = levelId;
    bool weekEmpty = false;
    if (mode == GameMode::StoryMode) {
        auto week = GetWeekSong(currentWeek);
        if (week.empty()) {
            weekEmpty = true;
            Log::error("Week " + std::to_string(currentWeek) + " has no songs");
        } else {
            id = week.front()->id;
        }
        isSwapCharacter = false;
    }
    // An empty week forces -1 even if levelId exists, so story mode does not start a song from
    // elsewhere by id.
    int index = weekEmpty ? -1 : indexOfId(id);
    if (index < 0) {
        // Falls back to the first song; with an empty catalogue GetCurrentSong then returns null.
        currentSongId = 0;
        Log::error("Can not find level id " + id);
    } else {
        currentSongId = index;
    }
    // Free play picks a song directly, so the week follows the song instead of the other way
    // round.
    if (mode == GameMode::FreePlay)
        if (Song* s = GetCurrentSong()) currentWeek = s->week;
    currentScore = 0;
    weekScore = 0;
    // Differs from ordinary week numbers, so the first AddScore starts a fresh weekly sum.
    lastScoredWeek = -1;
}

Song* LevelController::GetCurrentSong() const {
    if (currentSongId < 0 || currentSongId >= songCount()) {
        Log::error("GetCurrentSong: index " + std::to_string(currentSongId) + " is outside the catalogue of " +
                   std::to_string(songCount()));
        return nullptr;
    }
    return &songData->listSong[static_cast<size_t>(currentSongId)];
}

// The index advances before the week limits are checked, so a null result can still have moved
// currentSongId. On the last song the index stays put.
Song* LevelController::NextSong() {
    Song* song = nullptr;
    if (currentSongId < songCount() - 1) {
        ++currentSongId;
        song = &songData->listSong[static_cast<size_t>(currentSongId)];
    }
    engine::Prefs& prefs = engine::Prefs::current();
    // The highest unlocked week. With 1 stored in a normal story run, a next song in week 2 raises
    // it to 2, while another song of week 1 leaves it alone.
    const int u = prefs.getInt(kWeekUnlockKey, 0);
    if (gameMode == GameMode::FreePlay) return song;
    // A forced run ends at currentWeek and writes no unlock: with currentWeek 2, a next song in
    // week 3 gives null.
    if (forcePlay) {
        if (song && song->week <= currentWeek && song->week <= GameConfig::maxWeekInGame) return song;
        return nullptr;
    }
    // One more than the stored week, not the song's week.
    // At the largest stored week there is nothing further to unlock.
    if ((!song || song->week > u) && u < std::numeric_limits<int>::max()) prefs.setInt(kWeekUnlockKey, u + 1);
    if (!song) return nullptr;
    // The unlock above is already stored at this point, even if the week exceeds the game's limit
    // and null is returned.
    return song->week <= GameConfig::maxWeekInGame ? song : nullptr;
}

Song* LevelController::PreviousSong() {
    if (currentSongId <= 0) return nullptr;
    --currentSongId;
    return GetCurrentSong();
}

// Keeps catalogue order, which is why StartGame and ChangeWeek can take front() as the week's
// opening song.
std::vector<Song*> LevelController::GetWeekSong(int week) const {
    std::vector<Song*> out;
    if (songData)
        for (auto& s : songData->listSong)
            if (s.week == week) out.push_back(&s);
    return out;
}

int LevelController::GetMaxWeek() const {
    if (songCount() == 0) {
        Log::error("GetMaxWeek: the song catalogue is empty");
        return 0;
    }
    // Reads the last entry instead of searching for the maximum, so the catalogue must be ordered
    // by week. A last week of 5 with a limit of 3 gives 3.
    return std::min(songData->listSong.back().week, GameConfig::maxWeekInGame);
}

// Scores of 100 and 150 in week 1 and then 80 in week 2 leave currentScore at 330, while weekScore
// goes 100, 250, 80.
void LevelController::AddScore(int score) {
    Song* song = GetCurrentSong();
    if (!song) return;
    currentScore += score;
    if (song->week == lastScoredWeek) {
        weekScore += score;
    } else {
        lastScoredWeek = song->week;
        weekScore = score;
    }
    // The song's own record gets this single score; the two keys below get running sums. The week
    // key relies on lastScoredWeek having been updated above.
    GameStatic::saveHighScore(song->id, score);
    GameStatic::saveHighScore("mode-story", currentScore);
    GameStatic::saveHighScore("week-" + std::to_string(lastScoredWeek), weekScore);
}

bool LevelController::CanUnlockSong() const { return gameMode == GameMode::StoryMode && !forcePlay; }

// ---- debug commands ---------------------------------------------------------------------

void LevelController::reloadRound() {
    GameStatic* state = GameStatic::ins.get();
    if (!state) return;
    if (RoundPort* round = state->gameController.get())
        round->ReloadScene();
    else
        Log::warning("No round controller in this scene; the round is not reloaded");
}

// Moves the index alone; mode, currentWeek and the score sums stay as they were. An index out of
// range changes nothing.
void LevelController::ChangeLevel(int index) {
    LevelController* lc = ins.get();
    if (!lc) return;
    if (index < 0 || index >= lc->songCount()) {
        Log::error("cl: level " + std::to_string(index) + " is outside the catalogue of " +
                   std::to_string(lc->songCount()));
        return;
    }
    lc->currentSongId = index;
    reloadRound();
}

void LevelController::NextLevel() {
    LevelController* lc = ins.get();
    if (!lc) return;
    if (lc->currentSongId + 1 >= lc->songCount()) {
        Log::error("nl: there is no level after " + std::to_string(lc->currentSongId));
        return;
    }
    ++lc->currentSongId;
    reloadRound();
}

void LevelController::ChangeWeek(int week) {
    LevelController* lc = ins.get();
    if (!lc) return;
    auto songs = lc->GetWeekSong(week);
    if (songs.empty()) {
        // Unlike a bad index in ChangeLevel, an unknown week resets the index to 0, and the
        // running round is not reloaded.
        lc->currentSongId = 0;
        Log::error("Can not find level id  (week " + std::to_string(week) + " has no songs)");
        return;
    }
    // The id comes from the same catalogue, so the lookup cannot return -1.
    lc->currentSongId = lc->indexOfId(songs.front()->id);
    reloadRound();
}

void LevelController::ChangeLevelId(const std::string& id) {
    LevelController* lc = ins.get();
    if (!lc) return;
    int index = lc->indexOfId(id);
    if (index < 0) {
        lc->currentSongId = 0;
        Log::error("Can not find level id " + id);
        return;
    }
    lc->currentSongId = index;
    reloadRound();
}

// The handlers capture no object and go through ins, so a command entered after this instance is
// gone finds a null handle and returns.
void LevelController::registerCommands() {
    auto* console = engine::App::current() ? engine::App::get().service<engine::DebugConsole>() : nullptr;
    if (!console) {
        Log::warning("LevelController: no debug console; level commands not registered");
        return;
    }
    console->registerCommand("cl", "Change level", [](const std::vector<std::string>& args) {
        int index = 0;
        if (!engine::DebugConsole::intArg(args, 0, index)) {
            Log::error("cl: expected a level index");
            return;
        }
        ChangeLevel(index);
    });
    console->registerCommand("nl", "Next level", [](const std::vector<std::string>&) { NextLevel(); });
    console->registerCommand("cw", "Change week", [](const std::vector<std::string>& args) {
        int week = 0;
        if (!engine::DebugConsole::intArg(args, 0, week)) {
            Log::error("cw: expected a week number");
            return;
        }
        ChangeWeek(week);
    });
    console->registerCommand("cli", "Change level id", [](const std::vector<std::string>& args) {
        if (args.empty()) {
            Log::error("cli: expected a level id");
            return;
        }
        ChangeLevelId(args[0]);
    });
}
