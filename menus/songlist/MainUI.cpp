/*
 * Drives the song menu: tab changes go to the list controller, while settings and links go to the
 * stored state, the sounds and the platform. Unlocks pass through two shared fields, unlockSongID
 * for the current song and unlockSongList for those waiting; checkAndShowUnlockSong presents the
 * next one, and closing the screen calls it again until nothing is left. Starting a song ends in
 * loadNewGame, which uses a round controller in this scene or else hands the song to the unlock
 * screen's view. showGameOver stores a result and puts the unlocks it earned into the same two
 * fields.
 */
#include "menus/songlist/MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/services/HouseAd.h"
#include "engine/services/Platform.h"
#include "engine/tween/TweenHelpers.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/graphics/Text.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/sound/AudioManager2.h"
#include "framework/toast/ToastManager.h"
#include "framework/widgets/TabHeader.h"
#include "menus/MenuToast.h"
#include "menus/panels/GameResult.h"
#include "menus/panels/UserUpdateController.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/SongUI.h"
#include "round/chart/LevelData.h"
#include "round/hud/GameSounds.h"
#include "round/hud/Tutorial.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/catalogue/StringUtils.h"
#include "state/config/GameConfig.h"

using namespace engine;

// ---- start and tabs ---------------------------------------------------------------------

void MainUI::start() {
    // Registers the menu with the game state, through which SongUI reaches it as a MenuPort after
    // an unlock.
    if (GameStatic* gs = GameStatic::ins.get()) gs->mainUI = this;
    // The menus are not silent after a round; the call leaves a playing theme alone.
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
    // selectedTab begins at -1 and the default tab is 1, so this first call is not mistaken for a
    // repeat and does load the list.
    selectListSong(headerTabDefault);
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
    // The hook is static and can outlive this component, so the callback holds a Ref and tests it
    // on every call.
    Ref<MainUI> self = this;
    HouseAd::openSong = [self](const std::string& id) {
        if (MainUI* m = self.get()) m->openSongRow(id);
    };
}

// Clears the static hook set in start, so an ad tapped after the menu is gone finds no callback.
void MainUI::onDestroy() { HouseAd::openSong = nullptr; }

void MainUI::openSongRow(const std::string& id) {
    // The tab on show is searched first, so a player already looking at a list with this song is
    // not moved to another tab.
    ListSongController* list = listSongController.get();
    if (!list) return;
    if (list->indexOfSong(id) < 0) selectListSong(ListSongController::ALL_SONGS);
    // Asked again because the switch may have replaced the rows. If All was already selected, the
    // switch did nothing and the row is still missing, which ends in the warning.
    const int row = list->indexOfSong(id);
    if (row < 0) {
        Log::warning("MainUI: the advertised song " + id + " is not in the list");
        return;
    }
    if (ui::RecyclingList* rows = list->scroller.get()) rows->jumpToIndex(row, ListSongController::kJumpSeconds, Ease::InOutQuad);
}

void MainUI::selectListSong(int tab) {
    // Tapping the selected tab again leaves the rows alone; reloadSongList is the way to refresh
    // them.
    if (tab == selectedTab) return;
    selectedTab = tab;
    // The order must match the slot numbers in the switch below, not the order of the fields in
    // the class: news is slot 3 here.
    TabHeader* headers[] = {tabAllSongs.get(), tabFavoriteSongs.get(), tabYoutubeSongs.get(), tabNewsSongs.get()};
    int which = -1;
    switch (tab) {
        case ListSongController::ALL_SONGS: which = 0; break;
        case ListSongController::FAVOURITE_SONGS: which = 1; break;
        case ListSongController::YOUTUBE_SONGS: which = 2; break;
        case ListSongController::NEWS_SONGS: which = 3; break;
        default: return;  // no list for this tab; the selection still counts
    }
    // Every header is set, not just the new one. For YOUTUBE_SONGS, which is 2, so slots 0, 1 and
    // 3 are switched off and slot 2 on.
    for (int k = 0; k < 4; ++k)
        if (headers[k]) headers[k]->setActive(k == which);
    if (ListSongController* list = listSongController.get()) list->loadListSong(tab, true);
    else Log::warning("MainUI: no song list in the scene; tab " + std::to_string(tab) + " shows nothing");
}

void MainUI::OnBackButtonClick() {
    SceneManager& scenes = App::get().scenes();
    // Checked before the overlay goes up: with no scene to load, nothing here would take the
    // overlay down again.
    if (!scenes.exists(kBackScene)) {
        Log::warning(std::string("MainUI: no scene \"") + kBackScene + "\" in this build; staying");
        return;
    }
    AlphaLoading::Instance()->StartLoading();
    scenes.loadAsync(kBackScene);
}

void MainUI::reloadSongList() {
    if (ListSongController* list = listSongController.get()) list->reloadData();
}

// ---- unlock-song screen -----------------------------------------------------------------

bool MainUI::isUnlockScreenShown() const {
    // Asks the screen object rather than unlockSongID, which can be set well before the screen
    // opens.
    GameObject* screen = unlockSongScreen.get();
    return screen && screen->activeSelf();
}

void MainUI::showUnlockScreen(const Song& song) {
    // The view is filled while the screen is still hidden, so the song shown before it does not
    // flash up.
    if (SongUI* view = unlockSongUI.get()) view->updateInfo(song);
    GameObject* screen = unlockSongScreen.get();
    if (!screen) {
        Log::warning("MainUI: no unlock-song screen in the scene; \"" + song.id + "\" not shown");
        return;
    }
    screen->setActive(true);
    // The tween runs from the current scale to 1. Without this reset, a second showing would start
    // at the full size left by the first and not grow at all.
    screen->transform()->setLocalScale({0, 0, 1});
    doScale(screen->transform(), 1.f, static_cast<float>(kUnlockScaleIn));
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playNewSong();
}

void MainUI::checkAndShowUnlockSong() {
    // At most one song is presented per call: a set unlockSongID goes first, then the queue from
    // its front. With id a and queue b, c, this call shows a, and each hideUnlockSongScreen brings
    // up b and then c.
    Log::info("unlockSongID :: " + unlockSongID);
    GameStatic* gs = GameStatic::ins.get();
    ListSongController* list = listSongController.get();
    if (!unlockSongID.empty()) {
        // The list controller's lookup wins when there is one, and the game state answers
        // otherwise. With neither, the result is null and the id is treated like an unknown one.
        Song* song = list ? list->getSongByID(unlockSongID) : (gs ? gs->getSongByID(unlockSongID) : nullptr);
        if (song) return showUnlockScreen(*song);
        // Left set, it would block every song queued behind it.
        Log::warning("MainUI: unlocked song \"" + unlockSongID + "\" is not in the catalogue; skipped");
        unlockSongID.clear();
    }
    while (!unlockSongList.empty()) {
        // Copied, since a reference to the front element would dangle after the erase.
        const std::string id = unlockSongList.front();
        unlockSongList.erase(unlockSongList.begin());
        if (Song* song = gs ? gs->getSongByID(id) : nullptr) {
            // playUnlockSong finds its song through this field, so it must name the song now on
            // the screen.
            unlockSongID = id;
            return showUnlockScreen(*song);
        }
        Log::warning("MainUI: queued song \"" + id + "\" is not in the catalogue; skipped");
    }
}

void MainUI::hideUnlockSongScreen() {
    if (GameObject* screen = unlockSongScreen.get()) screen->setActive(false);
    // Has to come before the check, which would otherwise present the song just closed once more.
    unlockSongID.clear();
    checkAndShowUnlockSong();
}

void MainUI::playUnlockSong() {
    ListSongController* list = listSongController.get();
    Song* found = list ? list->getSongByID(unlockSongID) : nullptr;
    // A failed lookup leaves the screen, the id and the queue as they were.
    if (!found) {
        Log::error("Song :: " + unlockSongID + " undefined!!!");
        return;
    }
    // The callback below may run later, so it carries its own copy instead of a pointer to a song
    // owned elsewhere. The copy also keeps the id usable after unlockSongID is cleared.
    const Song song = *found;
    if (GameObject* screen = unlockSongScreen.get()) screen->setActive(false);
    unlockSongID.clear();
    // Choosing to play ends the presentation: songs still waiting get no screen of their own.
    unlockSongList.clear();
    GameStatic* gs = GameStatic::ins.get();
    if (!gs) {
        Log::warning("MainUI: no game state; \"" + song.id + "\" starts without the readiness check");
        return loadNewGame(song);
    }
    Ref<MainUI> self = this;
    // loadNewGame runs only when PlaySong calls back, and the Ref turns that call into nothing if
    // the menu has gone by then.
    gs->PlaySong(song, [self, song] {
        if (MainUI* ui = self.get()) ui->loadNewGame(song);
    });
}

// ---- settings and links -----------------------------------------------------------------

void MainUI::toggleMusicSetting() {
    // Holds the setting before the tap, so everything below uses its opposite: true stores false,
    // shows kMusicOff and calls setMusic(false).
    const bool on = GameStatic::isMusicEnale();
    GameStatic::saveMusicSetting(!on);
    if (ui::Text* t = musicSettingText.get()) t->text = on ? kMusicOff : kMusicOn;
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->setMusic(!on);
}

void MainUI::toggleSoundSetting() {
    // The old state again: false stores true, shows kSoundOn and calls setSound(true).
    const bool on = GameStatic::isSoundEnale();
    GameStatic::saveSoundSetting(!on);
    if (ui::Text* t = soundSettingText.get()) t->text = on ? kSoundOff : kSoundOn;
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->setSound(!on);
}

void MainUI::openStore() { Platform::current().openUrl(kSupportPage); }
void MainUI::contactSupport() { Platform::current().openUrl(kSupportPage); }
void MainUI::OpenDevSite() { Platform::current().openUrl(GameConfig::developerPageLink); }

void MainUI::showLeaderBoard() {
    // Without a board on this machine the tap would change nothing a player can see.
    if (!Platform::current().hasLeaderboard()) MenuToast::show(kNoLeaderboardToast);
    if (GameStatic::IsConnectedGooglePlayService) {
        Log::info("Show LeaderBoard");
        Platform::current().showLeaderboard();
        return;
    }
    // A tap while disconnected is spent on the connection request; this method does not open the
    // board afterwards.
    Log::info("Unable connect to google play service, will connect again");
    GameStatic::ConnectToGooglePlayService();
}

void MainUI::showTutorial() {
    GameStatic::setTutorial(1);
    GameStatic* gs = GameStatic::ins.get();
    Component* tutorial = gs ? gs->tutorial.get() : nullptr;
    if (!tutorial) {
        Log::warning("MainUI: no tutorial panel in this scene");
        return;
    }
    // The game state holds the panel as a plain Component. A Tutorial is opened through its own
    // show, while any other component just has its object activated.
    if (auto* pages = dynamic_cast<Tutorial*>(tutorial)) pages->show();
    else tutorial->gameObject()->setActive(true);
}

void MainUI::quitGame() { Platform::current().quit(); }
// The scale is set, not multiplied, so a second tap keeps it at 2.
void MainUI::increaseSpeed() { Time::setTimeScale(2); }

void MainUI::HandleGameErrorHappened() {
    // The return to the menu waits for the toast's callback, and the Ref covers the menu being
    // destroyed before then.
    Ref<MainUI> self = this;
    Log::info(std::string("toast: ") + StringUtils::NOTICE_ERROR_WRONG);
    if (ToastManager* toasts = ToastManager::Instance())
        toasts->showToast(StringUtils::NOTICE_ERROR_WRONG, false, [self] {
            if (MainUI* ui = self.get()) ui->backToMainMenu();
        });
}

void MainUI::backToMainMenu() {
    // Undoes the end of loadNewGame: the song bar goes here, and showMainMenu hides the game layer
    // and restores the menu layers.
    if (GameObject* bar = bottomInfo.get()) bar->setActive(false);
    showMainMenu();
}

// ---- the one-scene layout ---------------------------------------------------------------
// This game plays rounds in their own scene; these keep their menu half and skip the round's.

bool MainUI::hasRound(const char* what) const {
    // Tests the game state and its controller together, so a caller that gets true may use both
    // without checking again, as loadOldGame does.
    GameStatic* gs = GameStatic::ins.get();
    if (gs && gs->gameController) return true;
    Log::warning(std::string("MainUI: no round controller in this scene; ") + what + " skips the round");
    return false;
}

void MainUI::showMainMenu() {
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playMenuMusic();
    for (auto* layer : {mainMenu.get(), starMenu.get(), mainMenuBack.get()})
        if (layer) layer->setActive(true);
    // Called for its log line alone; the menu opens whatever the answer is.
    hasRound("showMainMenu");
    if (GameStatic* gs = GameStatic::ins.get()) gs->currentScreen = GameScreen::MAIN_MENU_SCREEN;
    if (GameObject* ui = gameUIContainer.get()) ui->setActive(false);
    // The rows may predate scores or unlocks stored since they were last filled.
    if (ListSongController* list = listSongController.get()) list->reloadData();
}

void MainUI::hideMainMenu() {
    for (auto* layer : {mainMenu.get(), starMenu.get(), mainMenuBack.get()})
        if (layer) layer->setActive(false);
}

void MainUI::loadOldGame() {
    // Without a round in this scene there is nothing to go back to: the menu and its music stay.
    if (!hasRound("loadOldGame")) return;
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playGameMusic();
    hideMainMenu();
    GameStatic* gs = GameStatic::ins.get();
    gs->gameController->loadOldGame();
    gs->currentScreen = GameScreen::GAME_SCREEN;
    gs->isFirstTime = false;
}

void MainUI::loadNewGame(const Song& song) { loadNewGame(song, "", false); }

void MainUI::loadNewGame(const Song& song, const std::string& text, bool flag) {
    if (GameSounds* sounds = GameSounds::ins.get()) sounds->playGameMusic();
    GameStatic* gs = GameStatic::ins.get();
    // showGameOver compares this count with maxRevivalCount, so without the reset a new song would
    // inherit the revivals spent on the previous one.
    if (gs) gs->numberRevival = 0;
    hideMainMenu();
    if (ui::Text* t = scoreText.get()) t->text = "0";
    if (GameResult* result = gameResult.get()) result->hideGameResult();
    // A round in this scene starts in place; this game's rounds have their own scene, so the song
    // starts there, as a row starts it.
    if (gs && gs->gameController) {
        gs->gameController->initGame(song, text, flag);
    } else if (SongUI* view = unlockSongUI.get()) {
        // Must precede the start: startSelectedSong plays the song held by the view, which would
        // be an earlier one or none.
        view->updateInfo(song);
        view->startSelectedSong();
    } else {
        Log::warning("MainUI: no song view to start \"" + song.id + "\" from");
    }
    if (gs) {
        gs->currentScreen = GameScreen::GAME_SCREEN;
        gs->isFirstTime = false;
    }
    // The bar names the chart as it loads (its own name, else the catalogue's).
    DifficultMode mode = DifficultMode::normal;
    // Read after the start above, because SongUI::startSong may have just written the picker's
    // difficulty into it. Without a level controller the chart name is built for normal.
    if (LevelController* run = LevelController::ins.get()) mode = run->gameDifficultMode;
    const LevelData chart(song.id, LevelData::chartName(song.GetLevelFileName(), mode));
    if (ui::Text* t = nameSongBottom.get()) t->text = "Bài hát: " + (chart.songName.empty() ? song.songName : chart.songName);
    if (ui::Text* t = highScoreBottom.get()) t->text = "Điểm cao: " + std::to_string(GameStatic::getHighScore(chart.id));
    if (GameObject* bar = bottomInfo.get()) bar->setActive(true);
    if (GameObject* ui = gameUIContainer.get()) ui->setActive(true);
    if (gs) gs->setLastSongID(song.id);
    Log::info("TryToLogLevelStart index " + std::to_string(ListSongController::GetSongIndex(song.id)));
}

void MainUI::showGameOver(const std::string& songName, int score, int stars, const std::string& songId, int speed) {
    GameStatic* gs = GameStatic::ins.get();
    if (!gs) return;
    // Read before the saves below, since the unlock test needs the stars held before this round.
    const int oldStars = GameStatic::getHighScoreStar(songId);
    GameStatic::saveHighScore(songId, score);
    GameStatic::saveHighScoreStar(songId, stars);
    // Read back after the save, so the panel shows the stored record and not a value from before
    // the round.
    const int high = GameStatic::getHighScore(songId);
    if (GameResult* result = gameResult.get()) {
        // With a maximum of 1, a round ending at numberRevival 0 offers a revival, and one ending
        // at 1 goes straight to the result.
        if (gs->numberRevival < GameConfig::maxRevivalCount)
            result->showRevivalDialog(songName, score, high, stars, static_cast<float>(speed));
        else
            result->showGameResult(songName, score, high, stars, static_cast<float>(speed));
    } else {
        Log::warning("MainUI: no results panel in this scene; the result is not shown");
    }
    const Song* song = gs->getSongByID(songId);
    const int target = gs->getNumberStarNeedToUnLock(gs->getTotalNumberSongUnlock());
    // Unlocks come from crossing the target, not from being above it. With target 3, going from 2
    // stars to 3 unlocks, while replaying a song that already had 3 does not. Online songs earn
    // none.
    if (song && !song->IsOnline && stars >= target && oldStars < target) {
        const auto ids = gs->getListSongIDToUnlock(songId, 1);
        for (size_t k = 0; k < ids.size(); ++k) {
            // Ids a and b would leave a in unlockSongID and b in the queue. No screen opens here;
            // that takes a call to checkAndShowUnlockSong.
            if (k == 0) unlockSongID = ids[k];
            else unlockSongList.push_back(ids[k]);
            // The same three calls as in SongUI::unlockSong, so songs earned by stars and by
            // videos are recorded alike.
            gs->setSongStatus(ids[k], 1);
            gs->setLastSongsUnlock(ids[k]);
            gs->countTotalNumberSongUnlock();
        }
    }
    // The rows show the stars and unlocks just stored, not the ones from before the round.
    if (ListSongController* list = listSongController.get()) list->reloadData();
    const int index = ListSongController::GetSongIndex(songId);
    // Any star counts as a completed level; only a result of zero stars or less is logged as a
    // fail.
    Log::info(std::string(stars > 0 ? "TrackLevelComplete index " : "TrackLevelFail index ") + std::to_string(index));
}

void MainUI::playAnimation(const Ref<Component>& animator) {
    // The cast gives null for an empty reference as well as for a component that is no Animator,
    // and both simply skip the animation.
    if (auto* a = dynamic_cast<Animator*>(animator.get())) a->play("ScoreAnimation");
}

void MainUI::updateScore(int value, bool animate) {
    if (ui::Text* t = scoreText.get()) t->text = std::to_string(value);
    // Resetting the score to zero changes the text without playing the animation.
    if (value > 0 && animate) playAnimation(scoreAnim);
}

void MainUI::updateHighScore(int value, bool) {
    // The flag is ignored: the high score changes without an animation.
    if (ui::Text* t = highScoreText.get()) t->text = std::to_string(value);
}

void MainUI::updateNumberBall(int value, bool animate) {
    if (ui::Text* t = numberBallText.get()) t->text = "x" + std::to_string(value);
    if (animate) playAnimation(numberBallAnim);
}

void MainUI::updateNumberDiamond(int value, bool animate) {
    if (ui::Text* t = numberDiamondText.get()) t->text = "x" + std::to_string(value);
    if (animate) playAnimation(numberDiamondAnim);
}

void MainUI::PlayBoxTouchedStateTextEffect(int, const std::string& text) {
    if (!boxTouchedStateText) Log::warning("MainUI: no judgement text in this scene; \"" + text + "\" not shown");
}
