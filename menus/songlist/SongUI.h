#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "state/catalogue/Song.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui
class TabHeader;
class SelectMode;
class SwapCharacterSelect;
class ListSongController;

// One row of the free-play song list, also the song view of the unlock-song screen: number,
// name, singer, stars, high score, the favourite mark, and either the play controls (difficulty
// picker, character choice) or the lock with the rewarded videos still to watch.
// Starting a song goes through the list's one "starting" flag, so two taps (on one row or two)
// give one start and one load, and the wait before the load runs on an owner that outlives the
// row. A rewarded answer credits the song that was asked for, even if the row shows another by
// then. Missing parts of the template are logged and left alone.
class SongUI : public engine::Component {
public:
    engine::Ref<engine::ui::Text> indexTxt, songNameTxt, singerTxt;
    engine::Ref<engine::ui::Text> numVoteTxt, rankText;
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<TabHeader> favoriteStar;
    engine::Ref<engine::GameObject> guildText;
    engine::Ref<engine::GameObject> playButton, unlockButton, iconLock, gSelectMode;
    engine::Ref<engine::ui::Text> numAdsRemainText;
    engine::Ref<engine::ui::Image> mainBackground, tabHeader;
    std::vector<engine::Color> backgroundColor;
    std::string songID;
    int totalNumAdsToUnlock = 0;
    Song song;
    bool hasSong = false;
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<SelectMode> selectMode;
    engine::Ref<SwapCharacterSelect> swapCharacterSelect;
    // The list whose "starting" flag and reload this row uses; may be absent (unlock screen
    // without a list).
    engine::Ref<ListSongController> list;
    // Buttons renamed prefix + song id ("BtnPlay_tutorial") on every fill, so scripts reach one
    // row's buttons; the prefix ends in "_".
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> scriptNames;

    static constexpr const char* kHintUnlocked = "Difficult";
    static constexpr const char* kHintLocked = "Watch ads to unlock song";
    static constexpr const char* kVoteSuffix = " Yêu cầu";
    static constexpr const char* kRemovedFavourite = "Xoá khỏi yêu thích!";
    static constexpr const char* kAddedFavourite = "Thêm bài hát vào yêu thích thành công !";
    static constexpr const char* kUnlockSuccess = "Unlock song success!";
    static constexpr const char* kNoAds = "No ads! Please try again later!";
    static constexpr const char* kPlayEvent = "FreePlay:PlaySong:";
    static constexpr const char* kWatchAdsEvent = "FreePlay:WatchAds:";
    static constexpr double kStartDelay = 1.0;

    // Stored values a list has read already, so a refill reads nothing more.
    struct Known {
        int highScore = 0;
        bool char2Unlocked = false;
    };
    void SetInfo(const std::string& indexText, const Song& rowSong, int stars, int adsLeft, bool favourite,
                 bool unlocked, int adsTotal, const Known* known = nullptr);
    void SetInfo(const std::string& indexText, const std::string& name, const std::string& singer, int stars,
                 const std::string& id, int adsLeft, bool favourite, bool unlocked, int adsTotal);
    void setUnlockState(bool unlocked, int adsLeft);
    void updateInfo(const Song& rowSong);
    void SetVoteNumber(int n);

    // Button handlers.
    void Play();
    void viewAdsToUnlock();
    void toggleLikeSong();
    void ShowLeaderBoard() {}
    void DownloadSong() {}

    void startSelectedSong();
    // The rewarded answer for the song asked for (its id and the ads it needed at the time).
    void onRewardedAdWatched(const std::string& requestedId, int adsTotal);
    void onRewardedAdWatched() { onRewardedAdWatched(songID, totalNumAdsToUnlock); }

    // Counts one watched video for `id` in the game state and unlocks the song when it was the
    // last one needed; answers the videos still to watch.
    static int creditWatchedAd(const std::string& id, int adsTotal);

    // The wait, the interstitial gate and the load of "Game", run on a scene-lifetime owner.
    static engine::Routine waitThenStartGame();
    static void loadGameScene();
    static void onGameAdResult(bool shown);
    static void onGameAdClosed();

protected:
    void onEnable() override;

private:
    void setText(engine::ui::Text* text, const char* what, const std::string& value);
    void setStars(int stars);
    void refreshHighScore(const Known* known);
    void nameForScripts();
    // Unlocks `id` in the game state; shows it here when the row still shows it.
    void unlockSong(const std::string& id);
    bool beginStart();
    // Starts `id` in free play; the row's character choice counts only for the row's own song.
    void startSong(const std::string& id, bool rowCharacter);
};
