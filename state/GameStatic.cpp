/*
 * Keeps the player's progress, settings and catalogue texts in the preferences store under string
 * keys, and builds the unlock rules and song start on top of them. Getters read the store afresh
 * and setters save at once, so separate callers share state through the keys; renaming a key or
 * prefix loses what players have stored. awake() publishes the instance and runs the versioned
 * unlock pass over the shared song catalogue. UnlockSong() writes progress and then informs the
 * menu, while PlaySong() runs a routine that holds the loading overlay until data and audio are
 * present.
 */
#include "state/GameStatic.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Platform.h"
#include "framework/loading/LoadingPort.h"
#include "state/catalogue/BuiltInSongLists.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"
#include "state/files/SaveFileStore.h"

using engine::Log;

// Set in awake() and cleared in onDestroy(), so it reads null before the first awake and after the
// last owner is gone.
engine::Ref<GameStatic> GameStatic::ins;
bool GameStatic::IsConnectedGooglePlayService = false;

namespace {

// Asks for the current store on each call instead of holding a reference, so a replaced store is
// picked up.
engine::Prefs& prefs() { return engine::Prefs::current(); }

// Stored counters never wrap around; they stop at the int range.
int saturatingAdd(int a, int b) {
    // The sum is formed in 64 bits because int overflow is undefined. Adding 1 to 2147483647 gives
    // 2147483648 here and is clamped back to 2147483647.
    long long s = static_cast<long long>(a) + b;
    s = std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(s);
}

// Writes and saves in one step, so a value is not left waiting for some later save; a caller
// setting several values pays for one save per value.
void setIntSaved(const std::string& key, int value) {
    prefs().setInt(key, value);
    prefs().save();
}

void setStringSaved(const std::string& key, const std::string& value) {
    prefs().setString(key, value);
    prefs().save();
}

// Inverse of joinComma() for items that contain no comma. Empty text gives an empty list, not one
// empty item, but inner and trailing gaps are kept: "a,,b" gives three items and "a," gives two.
std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t from = 0;
    while (true) {
        size_t at = text.find(',', from);
        // At the last item `at` is npos, so the count is huge and substr() cuts it at the end of
        // the text.
        out.push_back(text.substr(from, at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

std::string joinComma(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out;
}

const char* trueFalse(bool b) { return b ? "True" : "False"; }

// Ids become file names: anything that could leave the data folder is not a song id.
bool isSafeSongId(const std::string& id) {
    if (id.empty()) return false;
    // Dots are refused only in pairs: "a.b" passes, "a..b" does not. An embedded zero is refused
    // because it would end the file name early for C file calls.
    return id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id.find("..") == std::string::npos && id.find('\0') == std::string::npos;
}

// Null when no app is running or it has no Paths service, which the caller must check.
const engine::Paths* paths() { return engine::App::current() ? engine::App::get().service<engine::Paths>() : nullptr; }

bool dataFileExists(const std::string& relative) {
    const engine::Paths* p = paths();
    if (!p) return false;
    // A name that does not resolve to a path counts as a missing file.
    auto full = p->resolve(relative);
    return full && engine::files::exists(*full);
}

bool packagedFileExists(const std::string& relative) {
    auto* r = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
    return r && r->exists(relative);
}

// These lists go through the save file store under their own names, not into the preferences like
// the comma-separated ones.
void saveList(const char* name, const std::vector<std::string>& list) {
    SaveFileStore::instance().Save(list, std::optional<std::string>(name));
}

std::optional<std::vector<std::string>> loadList(const char* name) {
    return SaveFileStore::instance().Load<std::vector<std::string>>(std::optional<std::string>(name));
}

constexpr const char* kAllSongsFromServer = "list_all_songs_from_server";
constexpr const char* kNewSongsFromServer = "list_new_songs_from_server";

}  // namespace

// The catalogue may be null; the lookups below then return null, zero or an empty list.
GameStatic::GameStatic(std::shared_ptr<SongData> data) : songData(std::move(data)) {}

void GameStatic::awake() {
    // The instance is published before the unlock pass runs, so code reached from that pass
    // already finds it.
    ins = this;
    InitSongUnlocks();
}

void GameStatic::start() {
    isFirstTime = true;
    // Counts one more on each start of this component, stopping at the int maximum.
    PlayCountPrefs::SetPlayGameCount(saturatingAdd(PlayCountPrefs::GetPlayGameCount(), 1));
}

void GameStatic::onDestroy() {
    // Clears the pointer only if it still names this object. If a newer instance has already run
    // awake(), destroying the old one must not take it away.
    if (ins.get() == this) ins.reset();
}

const std::vector<Song>* GameStatic::songs() const { return songData ? &songData->listSong : nullptr; }

// ---- settings and currency -------------------------------------------------------------

bool GameStatic::isMusicEnale() { return prefs().getInt("music", 1) == 1; }
// On until the player turns it off: a missing key reads as 1, and a stored value other than 1
// reads as off.
bool GameStatic::isSoundEnale() { return prefs().getInt("sound", 1) == 1; }
void GameStatic::saveMusicSetting(bool on) { setIntSaved("music", on ? 1 : 0); }
void GameStatic::saveSoundSetting(bool on) { setIntSaved("sound", on ? 1 : 0); }

int GameStatic::getPlayerCoin() const { return prefs().getInt("player_coin", 0); }
void GameStatic::setPlayerCoin(int n) { setIntSaved("player_coin", n); }
// A negative amount spends coins. There is no floor at zero here, so the caller checks the balance
// first.
void GameStatic::addPlayerCoin(int n) { setPlayerCoin(saturatingAdd(getPlayerCoin(), n)); }

int GameStatic::getNumDiamond() { return prefs().getInt("num_diamond", 0); }
int GameStatic::addDiamond(int n) {
    int total = saturatingAdd(getNumDiamond(), n);  // may go negative, as the store allows
    setIntSaved("num_diamond", total);
    return total;
}

bool GameStatic::isInitPlayerCoin() const { return prefs().getInt("init_player_coin_status", 0) > 0; }
void GameStatic::setInitPlayerCoinStatus(int n) { setIntSaved("init_player_coin_status", n); }

// ---- scores ----------------------------------------------------------------------------

int GameStatic::getHighScore(const std::string& key) { return prefs().getInt("high_score_" + key, 0); }
bool GameStatic::saveHighScore(const std::string& key, int score) {
    // Only a strictly better score is stored and reported as true. An unset key reads as 0, so a
    // first score of 0 returns false and writes nothing.
    if (getHighScore(key) >= score) return false;
    setIntSaved("high_score_" + key, score);
    return true;
}

int GameStatic::getHighScoreStar(const std::string& id) { return prefs().getInt("high_score_star_" + id, 0); }
bool GameStatic::saveHighScoreStar(const std::string& id, int stars) {
    // The cap comes before the comparison: with 3 stars stored, a call with 5 becomes 3, is no
    // improvement and returns false.
    stars = std::min(stars, 3);
    if (getHighScoreStar(id) >= stars) return false;
    setIntSaved("high_score_star_" + id, stars);
    return true;
}

int GameStatic::getHighNumber() { return prefs().getInt("high_number", 0); }
bool GameStatic::saveHighNumber(int n) {
    if (getHighNumber() >= n) return false;
    setIntSaved("high_number", n);
    return true;
}

bool GameStatic::isTutorial() { return prefs().getInt("tutorial", 0) == 1; }
void GameStatic::setTutorial(int n) { setIntSaved("tutorial", n); }

std::string GameStatic::getLastSongID() const { return prefs().getString("last_song_id", GameConfig::defaultLastSongId); }
void GameStatic::setLastSongID(const std::string& id) { setStringSaved("last_song_id", id); }

// ---- unlocks ---------------------------------------------------------------------------

int GameStatic::getTotalNumberSongUnlock() const { return prefs().getInt("total_number_song_unlock", 0); }
void GameStatic::setTotalNumberSongUnlock(int n) { setIntSaved("total_number_song_unlock", n); }
void GameStatic::countTotalNumberSongUnlock() { setTotalNumberSongUnlock(saturatingAdd(getTotalNumberSongUnlock(), 1)); }

bool GameStatic::isSongUnlock(const std::string& id) const { return prefs().getInt("unlock_song_" + id, 0) > 0; }
// A value above 0 unlocks the song and 0 locks it again. This touches neither the unlock total nor
// the recent list; UnlockSong() updates all three.
void GameStatic::setSongStatus(const std::string& id, int value) { setIntSaved("unlock_song_" + id, value); }

int GameStatic::getNumberAdsOfSong(const std::string& id) const { return prefs().getInt("ads_song_" + id, 0); }
void GameStatic::setNumberAdsOfSong(const std::string& id, int n) { setIntSaved("ads_song_" + id, n); }

bool GameStatic::isFavoriteSong(const std::string& id) const { return prefs().getInt("favorite_song_" + id, 0) > 0; }
void GameStatic::setFavoriteSong(const std::string& id, int value) { setIntSaved("favorite_song_" + id, value); }

bool GameStatic::isUnlockBall(int n) { return prefs().getInt("unlock_ball_" + std::to_string(n), 0) == 1; }
void GameStatic::unLockBall(int n) { setIntSaved("unlock_ball_" + std::to_string(n), 1); }
int GameStatic::getBallSelected() { return prefs().getInt("ball_id", 0); }
void GameStatic::saveBallSelected(int n) { setIntSaved("ball_id", n); }

std::vector<std::string> GameStatic::getListLastSongsUnlock() const {
    return splitComma(prefs().getString("last_songs_unlock", ""));
}
void GameStatic::setLastSongsUnlock(const std::string& id) {
    std::vector<std::string> list = getListLastSongsUnlock();
    // Drops the oldest entry, at the front, to make room. With a limit of 3, "a,b,c" plus "d"
    // becomes "b,c,d". One entry goes per call, so a list already over the limit keeps its length,
    // and repeated ids are kept.
    if (!list.empty() && static_cast<int>(list.size()) >= GameConfig::lastSongsUnlockLimit) list.erase(list.begin());
    list.push_back(id);
    setListLastSongsUnlock(joinComma(list));
}
void GameStatic::setListLastSongsUnlock(const std::string& text) { setStringSaved("last_songs_unlock", text); }

// True once this version or a later one has been set up, so raising the version number makes
// InitSongUnlocks() run once more on existing saves.
bool GameStatic::isSetupStatusListSong(int version) const {
    return prefs().getInt("setup_song_data_version", 0) >= version;
}
void GameStatic::setupStatusListSong(int version) { setIntSaved("setup_song_data_version", version); }

// ---- catalogue data from the backend ----------------------------------------------------

std::optional<engine::Json> GameStatic::getSongInfo(const std::string& id) {
    std::string text = prefs().getString("song_info_" + id, "");
    if (text.empty()) return std::nullopt;
    auto parsed = engine::json::parse(text, ("song_info_" + id).c_str());
    // Text that fails to parse, or that holds an array or a plain value, is treated like no info
    // at all, so callers can rely on getting an object.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}
void GameStatic::setSongInfo(const std::string& id, const std::string& text) { setStringSaved("song_info_" + id, text); }

std::string GameStatic::getSongName(const std::string& id) const { return prefs().getString("song_name_" + id, ""); }
void GameStatic::setSongName(const std::string& id, const std::string& name) { setStringSaved("song_name_" + id, name); }
std::string GameStatic::getSingerName(const std::string& id) const { return prefs().getString("singer_name_" + id, ""); }
void GameStatic::setSingerName(const std::string& id, const std::string& name) {
    setStringSaved("singer_name_" + id, name);
}

std::vector<std::string> GameStatic::getListNewSongs() const { return splitComma(prefs().getString("list_new_song_id", "")); }
void GameStatic::setListNewSong(const std::string& text) { setStringSaved("list_new_song_id", text); }
std::vector<std::string> GameStatic::getListSongsExtra() const {
    return splitComma(prefs().getString("list_song_extra_id", ""));
}
void GameStatic::setListSongsExtra(const std::string& text) { setStringSaved("list_song_extra_id", text); }
void GameStatic::addSongExtra(const std::string& id) {
    std::string text = prefs().getString("list_song_extra_id", "");
    // The comma is added only between ids, since a leading one would read back as an empty id. The
    // id is appended even if it is already listed.
    setListSongsExtra(text.empty() ? id : text + "," + id);
    SetRecentAddNewSongsFlag(1);
}
void GameStatic::SetRecentAddNewSongsFlag(int n) { setIntSaved("recent_add_new_songs", n); }

int GameStatic::GetSongDataVersion() const { return prefs().getInt("song_data_version", GameConfig::defaultSongDataVersion); }
void GameStatic::SetSongDataVersion(int v) { setIntSaved("song_data_version", v); }
int GameStatic::getListSongVersion() const { return prefs().getInt("list_song_version", GameConfig::defaultSongDataVersion); }
void GameStatic::setListSongVersion(int v) { setIntSaved("list_song_version", v); }
int GameStatic::getNumberSongClient() const {
    return prefs().getInt("number_song_client", GameConfig::defaultNumberSongClient);
}
void GameStatic::setNumberSongClient(int n) { setIntSaved("number_song_client", n); }

void GameStatic::SetListAllSongsFromServer(const std::vector<std::string>& list) { saveList(kAllSongsFromServer, list); }
std::optional<std::vector<std::string>> GameStatic::GetListAllSongsFromServer() { return loadList(kAllSongsFromServer); }
void GameStatic::SetListNewSongsFromServer(const std::vector<std::string>& list) { saveList(kNewSongsFromServer, list); }
std::optional<std::vector<std::string>> GameStatic::GetListNewSongsFromServer() { return loadList(kNewSongsFromServer); }

// ---- flags and saved texts --------------------------------------------------------------

bool GameStatic::isRemoveAds() { return prefs().getInt("remove_ads", 0) > 0; }
void GameStatic::setRemoveAdsFlag(int n) { setIntSaved("remove_ads", n); }
bool GameStatic::isBanned() const { return prefs().getInt("is_banned", 0) == 1; }
void GameStatic::setBannedStatus(int n) { setIntSaved("is_banned", n); }

std::string GameStatic::getGameData() { return prefs().getString("game_data", ""); }
void GameStatic::saveGameData(const std::string& text) { setStringSaved("game_data", text); }
// Saved data doubles as the flag, so saving an empty text is what turns continuing off.
bool GameStatic::canContinue() { return !getGameData().empty(); }
std::string GameStatic::getGameConfig() { return prefs().getString("game_config", ""); }
void GameStatic::SetGameConfig(const std::string& text) { setStringSaved("game_config", text); }
void GameStatic::setGameConfig(const std::string& text) { SetGameConfig(text); }

// Returns an array in every case, so logBuyCoin() can append without checking.
engine::Json GameStatic::getLogBuyCoinData() {
    std::string text = prefs().getString("log_buy_coin_data", "");
    if (text.empty()) return engine::Json::array();
    auto parsed = engine::json::parse(text, "log_buy_coin_data");
    if (!parsed || !parsed->is_array()) {
        Log::warning("log_buy_coin_data is not a JSON array; starting a new log");
        return engine::Json::array();
    }
    return *parsed;
}
void GameStatic::logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId,
                            bool) {
    engine::Json log = getLogBuyCoinData();
    engine::Json entry = engine::Json::object();
    entry["pack_id"] = packId;
    entry["coin_add"] = coinAdd;
    entry["player_coin"] = playerCoin;
    entry["transaction_id"] = transactionId;
    log.push_back(std::move(entry));
    // The whole log is rewritten with the new entry at the end. If the stored text was not an
    // array, it is replaced by a log holding just this entry.
    setStringSaved("log_buy_coin_data", engine::json::dump(log));
}
void GameStatic::clearLogBuyCoinData() {
    prefs().deleteKey("log_buy_coin_data");
    prefs().save();
}

std::string GameStatic::getOneSignalPlayerID() { return prefs().getString("one_signal_player_id", ""); }
void GameStatic::setOneSignalPlayerID(const std::string& text) { setStringSaved("one_signal_player_id", text); }

bool GameStatic::isClickAdsID(int n) { return prefs().getInt("click_ads_" + std::to_string(n), 0) != 0; }
void GameStatic::setClickAdsID(int n, int value) { setIntSaved("click_ads_" + std::to_string(n), value); }

// ---- catalogue lookups ------------------------------------------------------------------

Song* GameStatic::getSongByID(const std::string& id) const {
    if (!songData) return nullptr;
    for (auto& s : songData->listSong)
        if (s.id == id) return &s;
    return nullptr;
}

// Null for the first song as well as for an unknown id, so a caller cannot tell the two apart by
// the result.
Song* GameStatic::getPreviousSong(const std::string& id) const {
    if (!songData) return nullptr;
    auto& list = songData->listSong;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i > 0 ? &list[i - 1] : nullptr;
    return nullptr;
}

Song* GameStatic::getNextSong(const std::string& id) const {
    if (!songData) return nullptr;
    auto& list = songData->listSong;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i + 1 < list.size() ? &list[i + 1] : nullptr;
    return nullptr;
}

std::vector<Song*> GameStatic::getListSongLocked() const {
    std::vector<Song*> out;
    if (songData)
        for (auto& s : songData->listSong)
            if (!isSongUnlock(s.id)) out.push_back(&s);
    return out;
}

std::vector<Song*> GameStatic::getListSongUnLocked() const {
    std::vector<Song*> out;
    if (songData)
        for (auto& s : songData->listSong)
            if (isSongUnlock(s.id)) out.push_back(&s);
    return out;
}

// Gives the index just before the first locked song: with songs 0 to 3 unlocked and 4 locked it
// returns 3. It returns 0 when the first song is locked, when none is locked and when there is no
// catalogue.
int GameStatic::getFirstSongLock() const {
    const auto* list = songs();
    if (!list) return 0;
    for (size_t k = 0; k < list->size(); ++k)
        if (!isSongUnlock((*list)[k].id)) return k > 0 ? static_cast<int>(k) - 1 : 0;
    return 0;
}

// Collects up to `count` locked ids in catalogue order, passing over the excluded one. A count of
// zero or less gives an empty list.
std::vector<std::string> GameStatic::getListSongIDToUnlock(const std::string& excludedId, int count) const {
    std::vector<std::string> out;
    const auto* list = songs();
    if (!list) return out;
    for (const auto& s : *list) {
        if (static_cast<int>(out.size()) >= count) break;
        if (s.id == excludedId) continue;
        if (!isSongUnlock(s.id)) out.push_back(s.id);
    }
    return out;
}

// The first row whose limit is above n decides, so the rows must be sorted by rising limit. With
// rows {5, 1} and {10, 2}, n = 4 gives 1, n = 5 gives 2, and n = 10 falls through to the default.
int GameStatic::getNumberAdsNeedToUnLock(int n) const {
    for (const auto& row : GameConfig::adsToUnlockTable)
        if (row[0] > n) return row[1];
    return GameConfig::numAdsToUnlockSong;
}

int GameStatic::getNumberStarNeedToUnLock(int n) const {
    for (const auto& row : GameConfig::starsToUnlockTable)
        if (row[0] > n) return row[1];
    return GameConfig::numStarsToUnlockSong;
}

// Does not check whether the song is already unlocked: a second call for the same id raises the
// total again and adds another entry to the recent list.
void GameStatic::UnlockSong(const std::string& id, bool showScreen) {
    MenuPort* ui = mainUI.get();
    if (ui)
        ui->setUnlockSongID(id);
    else
        Log::warning("UnlockSong " + id + ": no main menu, the unlock screen is skipped");
    // Progress is stored before any screen is shown, so the unlock holds without a menu, and the
    // reloaded list already sees it.
    setSongStatus(id, 1);
    setLastSongsUnlock(id);
    countTotalNumberSongUnlock();
    if (!ui) return;
    if (showScreen) ui->checkAndShowUnlockSong();
    // The screen may have torn the menu down.
    if ((ui = mainUI.get())) ui->reloadSongList();
}

void GameStatic::unlockRandomSong(bool showScreen) {
    std::vector<Song*> locked = getListSongLocked();
    if (locked.empty()) return;
    // Draws from [0, count - 1), so the last locked song is never drawn unless it is the only one.
    size_t index = 0;
    if (locked.size() > 1) {
        // Both bounds are inclusive. With 5 locked songs the draw is 0 to 3. The size check above
        // matters because size() - 2 would wrap around for a single song.
        std::uniform_int_distribution<size_t> pick(0, locked.size() - 2);
        index = engine::App::current() ? pick(engine::App::get().random()) : 0;
    }
    UnlockSong(locked[index]->id, showScreen);
}

// Brings stored unlocks in line with the current rules, once per setup version. The first pass
// grants songs by default, by mastery and by a mastered predecessor; the second applies the ad and
// star thresholds, which depend on how many unlocks have been counted.
void GameStatic::InitSongUnlocks() {
    const int version = GameConfig::songSetupVersion;
    if (isSetupStatusListSong(version)) return;
    if (!songData) {
        // The version stays unstored, so a later scene with the catalogue still runs the pass.
        Log::error("Song Data is null");
        return;
    }
    const auto& list = songData->listSong;
    const int mastered = GameConfig::numStarsToUnlockSong;
    int c = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Song& s = list[i];
        if (BuiltInSongLists::isDefaultUnlocked(s.id) || getHighScoreStar(s.id) >= mastered) {
            setSongStatus(s.id, 1);
            ++c;
        } else if (isSongUnlock(s.id)) {
            ++c;
        } else if (i > 0 && getHighScoreStar(list[i - 1].id) >= mastered) {
            // Mastering a song opens the one after it: if song 2 has the full stars, song 3 is
            // unlocked even with none of its own.
            setSongStatus(s.id, 1);
            ++c;
        }
    }
    // Needs its own loop because the thresholds are looked up by `c`, which must first cover the
    // whole catalogue. It keeps growing here, so catalogue order affects what later songs need.
    for (const Song& s : list) {
        if (!isSongUnlock(s.id) && getNumberAdsOfSong(s.id) >= getNumberAdsNeedToUnLock(c)) {
            setSongStatus(s.id, 1);
            ++c;
        } else if (getHighScoreStar(s.id) >= getNumberStarNeedToUnLock(c)) {
            setSongStatus(s.id, 1);
            ++c;
        }
    }
    // Stored last, so a pass that is cut short runs again at the next awake().
    setupStatusListSong(version);
}

// ---- play readiness ---------------------------------------------------------------------

bool GameStatic::hasSongData(const std::string& id) const {
    if (!isSafeSongId(id)) {
        std::string shown;
        // Zero characters are spelled out as \0, so the logged id is not cut off at that point.
        for (char c : id) shown += (c == '\0') ? std::string("\\0") : std::string(1, c);
        Log::warning("hasSongData: refused song id \"" + shown + "\"");
        return false;
    }
    // Built-in ids count as ready without a look at the disk; other ids need a chart file, with
    // the data folder tried before the packaged files.
    if (BuiltInSongLists::isBuiltInSong(id)) return true;
    if (dataFileExists(id + ".json")) return true;
    // A chart packaged with the game is the song's data as much as a downloaded one: the chart
    // loader falls back to it.
    auto* r = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
    return r && r->find("Level/" + id, {".json", ".txt"}).has_value();
}

bool GameStatic::HasSongAudioFile(const Song& song) const {
    // Every track the song player loads must be there, downloaded or packaged.
    std::vector<std::string> tracks{song.GetInstFileId()};
    if (song.hasVocal) tracks.push_back(song.GetVoicesFileId());
    for (const auto& track : tracks) {
        // Track ids come from the song's own methods and may differ from its id, so they are
        // checked before they become part of a path.
        if (!isSafeSongId(track)) return false;
        const std::string path = "MusicData/" + track + ".mp3";
        if (!dataFileExists(path) && !packagedFileExists(path)) return false;
    }
    return true;
}

// Returns without waiting for the song; the callback runs only if the song becomes ready.
void GameStatic::PlaySong(const Song& song, std::function<void()> callback) {
    startRoutine(playRoutine(song, std::move(callback)));
}

namespace {
// Ends the overlay however the wait ends, also when the routine is stopped with its scene.
struct OverlayHold {
    std::string songId;
    bool held = true;
    // Runs when the routine's frame is destroyed. If the wait was stopped midway, `held` is still
    // true and the overlay is ended here; after release() it does nothing.
    ~OverlayHold() {
        if (!held) return;
        LoadingPort::get().EndLoading();
        Log::warning("PlaySong " + songId + ": the readiness wait was stopped");
    }
    void release() {
        // Cleared before the call, so the destructor cannot end the overlay a second time.
        held = false;
        LoadingPort::get().EndLoading();
    }
};
}  // namespace

// Song and callback are taken by value because the routine outlives the PlaySong() call;
// references could dangle after the first wait.
engine::Routine GameStatic::playRoutine(Song song, std::function<void()> callback) {
    // A song that declares no chart data needs none, and an online song is not asked for local
    // audio, so neither can hold up the start.
    bool dataReady = !song.hasSongData || hasSongData(song.id);
    bool audioReady = song.IsOnline || HasSongAudioFile(song);
    Log::info(std::string("isSongDataReady :: ") + trueFalse(dataReady) + " -- isSongAudioReady :: " +
              trueFalse(audioReady));
    LoadingPort::get().StartLoading();
    // Created right after StartLoading() so that each way out from here on ends the overlay
    // exactly once.
    OverlayHold hold{song.id};
    double waited = 0;
    while (!(dataReady && audioReady)) {
        // Checked only while something is missing, so a song that becomes ready on the last check
        // still plays. Giving up ends the overlay and does not call the callback.
        if (waited >= kReadyWaitLimit) {
            hold.release();
            Log::error("PlaySong " + song.id + ": song data or audio still missing after " +
                       std::to_string(static_cast<int>(kReadyWaitLimit)) + " s; giving up");
            co_return;
        }
        co_await engine::WaitForSeconds{kReadyCheckInterval};
        // Adds up the requested intervals, not measured time. With an interval of 0.5 and a limit
        // of 10, it gives up after 20 waits.
        waited += kReadyCheckInterval;
        // Both checks are repeated because files may arrive during the wait.
        dataReady = !song.hasSongData || hasSongData(song.id);
        audioReady = song.IsOnline || HasSongAudioFile(song);
    }
    // The overlay ends before the callback runs, so a callback that tears down the scene finds
    // nothing left to release.
    hold.release();
    if (callback) callback();
}

// ---- platform ---------------------------------------------------------------------------

void GameStatic::openStore() { engine::Platform::current().openUrl(GameConfig::storeLink); }

void GameStatic::ConnectToGooglePlayService() {
    if (IsConnectedGooglePlayService) return;
    // The answer arrives through a callback that captures nothing and writes a static flag, so it
    // does not depend on this object still existing. After a refusal the flag stays false and a
    // later call tries again.
    engine::Platform::current().authenticate([](bool ok) {
        Log::info(std::string("Connected to google play service :: ") + trueFalse(ok));
        IsConnectedGooglePlayService = ok;
    });
}
