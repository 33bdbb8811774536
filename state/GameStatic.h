/*
 * Gives other components one place to reach the current scene's objects and the player's stored
 * progress. Static accessors work without an instance, which is how LevelController::AddScore
 * stores scores; the remaining ones need the object behind ins, and that handle has to be tested
 * first because it empties with its scene. The catalogue lookups depend on songData, which may be
 * null. Several setters take raw text or an int while the matching getter returns a list or a
 * bool, so the two sides of a pair are not symmetrical.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Json.h"
#include "state/GameScreen.h"
#include "state/MenuPort.h"
#include "state/PortRef.h"
#include "state/RoundPort.h"
#include "state/catalogue/Song.h"
#include "state/catalogue/SongData.h"

// The global game state: scene references for the other components, and the accessor layer over
// the preferences store for every persisted fact of the player's progress.
class GameStatic : public engine::Component {
public:
    // The live instance; a weak handle, since it belongs to the scene loaded last.
    static engine::Ref<GameStatic> ins;
    // Static, so the value carries over when one instance is replaced by the next, unlike the
    // plain members below.
    static bool IsConnectedGooglePlayService;

    GameScreen currentScreen = GameScreen::MAIN_MENU_SCREEN;
    // PortRef's arrow operator returns null once the menu is gone, so test the handle before
    // calling through it.
    PortRef<MenuPort> mainUI;
    engine::Ref<engine::Transform> boxScoreArea;
    // LevelController::reloadRound reads this to restart the round and logs a warning when it is
    // null, as in a scene without a round.
    PortRef<RoundPort> gameController;
    // Held as the base Component type, so this header does not depend on the concrete class; a
    // user of its own methods has to cast.
    engine::Ref<engine::Component> storeController;
    engine::Ref<engine::Component> tutorial;
    engine::Ref<engine::Component> adsPopup;
    bool isFirstTime = false;
    // A plain member, so each new instance starts again at 0.
    int numberRevival = 0;
    // Shared ownership keeps the catalogue alive for as long as one holder remains, whichever
    // component is destroyed first. Null is allowed and is the constructor's default.
    std::shared_ptr<SongData> songData;
    engine::Ref<engine::Component> ratePopup;
    engine::Ref<engine::GameObject> toastPool;

    // The catalogue is passed in so the unlock pass at creation sees it.
    explicit GameStatic(std::shared_ptr<SongData> data = nullptr);

    // Settings.
    static bool isMusicEnale();
    static bool isSoundEnale();
    static void saveMusicSetting(bool on);
    static void saveSoundSetting(bool on);

    // Currency.
    int getPlayerCoin() const;
    void setPlayerCoin(int n);
    void addPlayerCoin(int n);
    static int getNumDiamond();
    static int addDiamond(int n);
    bool isInitPlayerCoin() const;
    void setInitPlayerCoinStatus(int n);

    // Scores. `key` is a song id, "mode-story" or "week-" + n.
    static int getHighScore(const std::string& key);
    // AddScore calls this three times per finished song without comparing against the stored score
    // first. With 100 and then 150 in week 2 of a new run, the song ids receive 100 and 150, while
    // "mode-story" and "week-2" each receive 100 and then 250.
    static bool saveHighScore(const std::string& key, int score);
    static int getHighScoreStar(const std::string& id);
    static bool saveHighScoreStar(const std::string& id, int stars);
    static int getHighNumber();
    static bool saveHighNumber(int n);

    static bool isTutorial();
    static void setTutorial(int n);

    std::string getLastSongID() const;
    void setLastSongID(const std::string& id);

    // Unlocks.
    int getTotalNumberSongUnlock() const;
    void setTotalNumberSongUnlock(int n);
    void countTotalNumberSongUnlock();
    bool isSongUnlock(const std::string& id) const;
    void setSongStatus(const std::string& id, int value);
    int getNumberAdsOfSong(const std::string& id) const;
    void setNumberAdsOfSong(const std::string& id, int n);
    bool isFavoriteSong(const std::string& id) const;
    void setFavoriteSong(const std::string& id, int value);
    static bool isUnlockBall(int n);
    static void unLockBall(int n);
    static int getBallSelected();
    static void saveBallSelected(int n);
    std::vector<std::string> getListLastSongsUnlock() const;
    void setLastSongsUnlock(const std::string& id);
    // Takes the whole list as one text, whereas setLastSongsUnlock takes a single id. Both accept
    // a string, so the compiler will not notice a mix-up.
    void setListLastSongsUnlock(const std::string& text);
    bool isSetupStatusListSong(int version) const;
    void setupStatusListSong(int version);

    // Catalogue data from the backend.
    static std::optional<engine::Json> getSongInfo(const std::string& id);
    static void setSongInfo(const std::string& id, const std::string& text);
    std::string getSongName(const std::string& id) const;
    void setSongName(const std::string& id, const std::string& name);
    std::string getSingerName(const std::string& id) const;
    void setSingerName(const std::string& id, const std::string& name);
    std::vector<std::string> getListNewSongs() const;
    void setListNewSong(const std::string& text);
    std::vector<std::string> getListSongsExtra() const;
    void setListSongsExtra(const std::string& text);
    void addSongExtra(const std::string& id);
    static void SetRecentAddNewSongsFlag(int n);
    int GetSongDataVersion() const;
    void SetSongDataVersion(int v);
    int getListSongVersion() const;
    void setListSongVersion(int v);
    int getNumberSongClient() const;
    void setNumberSongClient(int n);
    static void SetListAllSongsFromServer(const std::vector<std::string>& list);
    // An empty optional differs from an optional holding an empty list, so test it before reading
    // the value.
    static std::optional<std::vector<std::string>> GetListAllSongsFromServer();
    static void SetListNewSongsFromServer(const std::vector<std::string>& list);
    static std::optional<std::vector<std::string>> GetListNewSongsFromServer();

    // Flags and saved texts.
    static bool isRemoveAds();
    void setRemoveAdsFlag(int n);
    bool isBanned() const;
    void setBannedStatus(int n);
    static std::string getGameData();
    static void saveGameData(const std::string& text);
    static bool canContinue();
    static std::string getGameConfig();
    static void SetGameConfig(const std::string& text);
    // Differs from the static SetGameConfig only in the case of its first letter, and needs an
    // instance to be called on.
    void setGameConfig(const std::string& text);
    static engine::Json getLogBuyCoinData();
    static void logBuyCoin(const std::string& packId, int coinAdd, int playerCoin, const std::string& transactionId,
                           bool flag);
    static void clearLogBuyCoinData();
    static std::string getOneSignalPlayerID();
    static void setOneSignalPlayerID(const std::string& text);
    static bool isClickAdsID(int n);
    static void setClickAdsID(int n, int value);

    // Catalogue lookups (null / empty without a catalogue).
    Song* getSongByID(const std::string& id) const;
    Song* getPreviousSong(const std::string& id) const;
    Song* getNextSong(const std::string& id) const;
    // The raw pointers carry no ownership, so do not delete them or keep them beyond the life of
    // the catalogue.
    std::vector<Song*> getListSongLocked() const;
    std::vector<Song*> getListSongUnLocked() const;
    int getFirstSongLock() const;
    std::vector<std::string> getListSongIDToUnlock(const std::string& excludedId, int count) const;
    int getNumberAdsNeedToUnLock(int n) const;
    int getNumberStarNeedToUnLock(int n) const;

    void UnlockSong(const std::string& id, bool showScreen);
    void unlockRandomSong(bool showScreen);
    void InitSongUnlocks();

    bool hasSongData(const std::string& id) const;
    bool HasSongAudioFile(const Song& song) const;
    // Shows the loading overlay until the song's data and audio are there, then calls back.
    // Gives up after kReadyWaitLimit seconds (overlay ended, no callback).
    void PlaySong(const Song& song, std::function<void()> callback);
    // The wait limit below spans 20 of these intervals: 10.0 / 0.5.
    static constexpr double kReadyCheckInterval = 0.5;
    static constexpr double kReadyWaitLimit = 10.0;

    static void openStore();
    static void ConnectToGooglePlayService();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    // Song and callback are taken by value, unlike the reference in PlaySong: a routine continues
    // after the call that started it has returned, when a reference to the caller's song could
    // dangle.
    engine::Routine playRoutine(Song song, std::function<void()> callback);
    // A pointer rather than a reference, so a missing catalogue can be expressed as null; check it
    // before iterating.
    const std::vector<Song>* songs() const;
};
