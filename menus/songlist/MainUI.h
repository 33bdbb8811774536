#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "state/MenuPort.h"
#include "state/catalogue/Song.h"

namespace engine::ui {
class Text;
}
class TabHeader;
class SongUI;
class ListSongController;
class GameResult;
class UserUpdateController;

// The controller of "LevelSelect": picks the song list's tab, goes back to the mode screen,
// toggles music and sound, opens links, and owns the unlock-song screen, which presents newly
// unlocked songs one after another. A queued id that matches no song is logged and dropped, so
// the queue goes on. The end of a song opens the scene's results panel (the revival dialog
// first while revivals are left). The operations of a one-scene layout (the round in the same
// scene) are guarded: without a round controller, playing from the unlock screen starts the
// song as a row does (its own scene), names it on the bottom bar and keeps it as the last song;
// the rest logs and does what needs no round. A result refreshes the song list at once.
class MainUI : public engine::Component, public MenuPort {
public:
    // Not used by this controller's code; kept for the scene.
    engine::Ref<engine::Component> scoreResultNum, highScoreResultNum;
    engine::Ref<engine::Component> scoreAnim, highScoreAnim, numberBallAnim, numberDiamondAnim;
    engine::Ref<engine::GameObject> mainMenu, starMenu, mainMenuBack;
    engine::Ref<engine::GameObject> btnPause, btnStartGame, bannedScreen;
    engine::Ref<engine::GameObject> bottomInfo, unlockSongScreen, gameUIContainer;
    engine::Ref<engine::ui::Text> scoreText, highScoreText, numberBallText, numberDiamondText;
    engine::Ref<engine::ui::Text> musicSettingText, soundSettingText, nameSongBottom, highScoreBottom;
    engine::Ref<engine::Component> boxTouchedStateText;
    engine::Ref<TabHeader> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;
    engine::Ref<GameResult> gameResult;
    engine::Ref<SongUI> unlockSongUI;
    engine::Ref<ListSongController> listSongController;
    engine::Ref<UserUpdateController> userUpdateController;

    std::string unlockSongID;
    std::vector<std::string> unlockSongList;
    int headerTabDefault = 1;
    int selectedTab = -1;

    static constexpr const char* kBackScene = "ModeSelect";
    static constexpr double kUnlockScaleIn = 0.5;
    static constexpr const char* kSupportPage = "https://example.com/ballad-lane/support";
    static constexpr const char* kMusicOff = "Music: Off";
    static constexpr const char* kMusicOn = "Music: On";
    static constexpr const char* kNoLeaderboardToast = "Bảng xếp hạng chưa có trên máy này";
    static constexpr const char* kSoundOff = "Âm thanh: Tắt";
    static constexpr const char* kSoundOn = "Âm thanh: Bật";

    void selectListSong(int tab);
    void OnBackButtonClick();
    void hideUnlockSongScreen();
    void playUnlockSong();
    void toggleMusicSetting();
    void toggleSoundSetting();
    void openStore();
    void contactSupport();
    void OpenDevSite();
    void showLeaderBoard();
    void showTutorial();
    void quitGame();
    void increaseSpeed();
    void HandleGameErrorHappened();
    void showMainMenu();
    void hideMainMenu();
    void loadOldGame();
    void loadNewGame(const Song& song);
    void loadNewGame(const Song& song, const std::string& name, bool flag);
    void showGameOver(const std::string& songName, int score, int stars, const std::string& songId, int speed);
    void updateScore(int value, bool animate);
    void updateHighScore(int value, bool animate);
    void updateNumberBall(int value, bool animate);
    void updateNumberDiamond(int value, bool animate);
    void PlayBoxTouchedStateTextEffect(int rating, const std::string& text);

    // MenuPort.
    void setUnlockSongID(const std::string& id) override { unlockSongID = id; }
    void checkAndShowUnlockSong() override;
    void reloadSongList() override;

    bool isUnlockScreenShown() const;

    // A house ad's call to play: the song's row scrolls into view (on the All tab when the tab
    // shown does not hold it).
    void openSongRow(const std::string& id);

protected:
    void start() override;
    void onDestroy() override;

private:
    void showUnlockScreen(const Song& song);
    void backToMainMenu();
    bool hasRound(const char* what) const;
    void playAnimation(const engine::Ref<engine::Component>& animator);
};
