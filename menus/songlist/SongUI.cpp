/*
 * Fills a song view, either a list row or the unlock screen, and starts or unlocks its song. The
 * SetInfo that takes a Song, and updateInfo, store what startSelectedSong needs. startSong then
 * claims the controller's isStarting flag, prepares LevelController, raises the overlay and leaves
 * the scene load to a routine independent of the row. Since a row can be refilled during a
 * rewarded video, the credit goes to the id captured at the request. Crediting a video, unlocking
 * and changing a favourite also make the list controller forget its stored values.
 */
#include "menus/songlist/SongUI.h"

#include "engine/services/Analytics.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/motion/RotationLoop.h"
#include "framework/sound/AudioManager2.h"
#include "framework/timing/Coroutiner.h"
#include "framework/widgets/TabHeader.h"
#include "menus/HighScore.h"
#include "menus/InterstitialGate.h"
#include "menus/MenuToast.h"
#include "menus/RewardedAd.h"
#include "menus/modes/SelectMode.h"
#include "menus/songlist/ListSongController.h"
#include "menus/songlist/SongDiscAvatar.h"
#include "menus/songlist/SwapCharacterSelect.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"

using namespace engine;

namespace {

constexpr const char* kGameScene = "Game";

void setActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}

// Callers name the action for the log and must handle null themselves.
GameStatic* gameState(const char* what) {
    GameStatic* gs = GameStatic::ins.get();
    if (!gs) Log::warning(std::string("SongUI: no game state; ") + what + " skipped");
    return gs;
}

}  // namespace

// ---- filling ----------------------------------------------------------------------------

void SongUI::setText(ui::Text* text, const char* what, const std::string& value) {
    if (!text) {
        Log::warning(std::string("SongUI '") + gameObject()->name() + "': no " + what + " text");
        return;
    }
    // Assigned in place: a recycled row keeps its buffers.
    text->text.assign(value);
    // Song and singer names come from the catalogue: one line, smaller, then shortened with "…".
    if (text != indexTxt.get()) textfit::fitOneLine(*text);
}

void SongUI::setStars(int stars) {
    // All star objects are set, so a recycled row keeps none from its last song: with three
    // objects and 2 stars, 0 and 1 go on and 2 goes off.
    for (size_t k = 0; k < Stars.size(); ++k) setActive(Stars[k], static_cast<int>(k) < stars);
}

void SongUI::SetInfo(const std::string& indexText, const Song& rowSong, int stars, int adsLeft, bool favourite,
                     bool unlocked, int adsTotal, const Known* known) {
    // The song and its id are stored first, because the high score, the button names and the disc
    // lookup further down all read songID.
    song = rowSong;
    hasSong = true;
    songID = rowSong.id;
    setText(indexTxt.get(), "number", indexText);
    setText(songNameTxt.get(), "name", rowSong.songName);
    setText(singerTxt.get(), "singer", rowSong.singer);
    setStars(stars);
    if (TabHeader* fav = favoriteStar.get()) fav->setActive(favourite);
    setUnlockState(unlocked, adsLeft);
    totalNumAdsToUnlock = adsTotal;
    // Values the caller already holds come in through known; without them the label looks the
    // score up by id.
    refreshHighScore(known);
    nameForScripts();
    // Rows show their song's disc too, when the scene has a disc table.
    if (ui::Image* disc = avatar.get())
        if (SongDiscAvatar* discs = SongDiscAvatar::ins.get(); discs && !discs->listAvatar.empty())
            if (auto picture = discs->getAvatar(songID)) disc->sprite = picture;
    // Without known values, -1 is passed in place of the stored answer.
    if (SwapCharacterSelect* swap = swapCharacterSelect.get()) swap->Init(rowSong, known ? known->char2Unlocked : -1);
}

void SongUI::SetInfo(const std::string& indexText, const std::string& name, const std::string& singer, int stars,
                     const std::string& id, int adsLeft, bool favourite, bool unlocked, int adsTotal) {
    // This form gets loose fields and no Song, so song and hasSong stay as they were. A view
    // filled solely this way is turned away by startSelectedSong.
    songID = id;
    setText(indexTxt.get(), "number", indexText);
    setText(songNameTxt.get(), "name", name);
    setText(singerTxt.get(), "singer", singer);
    setStars(stars);
    if (TabHeader* fav = favoriteStar.get()) fav->setActive(favourite);
    setUnlockState(unlocked, adsLeft);
    totalNumAdsToUnlock = adsTotal;
}

void SongUI::nameForScripts() {
    for (auto& [button, prefix] : scriptNames) {
        GameObject* b = button.get();
        if (!b) continue;
        // The size is compared first: for prefix play_ and id s1 only a name of 7 characters can
        // match. The two compares then check each part without building a joined string.
        const std::string& now = b->name();
        // Unchanged names are left alone, so refilling a row with its own song costs nothing.
        if (now.size() == prefix.size() + songID.size() && now.compare(0, prefix.size(), prefix) == 0 &&
            now.compare(prefix.size(), std::string::npos, songID) == 0)
            continue;
        b->assignName(prefix, songID);
    }
}

void SongUI::refreshHighScore(const Known* known) {
    // The label is a child named "Highscore" of the row.
    for (Transform* t : transform()->children()) {
        GameObject* child = t->gameObject();
        if (child->name() != "Highscore") continue;
        if (auto* label = child->getComponent<HighScore>()) {
            if (known) label->ShowScore(songID, known->highScore);
            else label->RefreshInfo(songID);
        }
        // The search ends at the first child of that name, even if it carries no HighScore.
        return;
    }
}

// Both branches set the same buttons, lock, header and hint, because a recycled row may arrive in
// the other state. The count of remaining videos is written only for a locked row.
void SongUI::setUnlockState(bool unlocked, int adsLeft) {
    ui::Text* hint = nullptr;
    if (GameObject* g = guildText.get()) hint = g->getComponentInChildren<ui::Text>(true);
    if (unlocked) {
        setActive(playButton, true);
        setActive(unlockButton, false);
        setActive(iconLock, false);
        // Entry 1 is the unlocked colour and entry 0 the locked one; a list too short for the
        // entry leaves the colour unchanged.
        if (ui::Image* bg = mainBackground.get(); bg && backgroundColor.size() > 1) bg->color = backgroundColor[1];
        if (ui::Image* header = tabHeader.get()) header->gameObject()->setActive(true);
        if (hint) hint->text.assign(kHintUnlocked);
        setActive(gSelectMode, true);
        return;
    }
    if (ui::Text* n = numAdsRemainText.get()) {
        // Written in place, so a recycled row reuses the text's buffer; 3 videos left reads x3.
        n->text.assign("x");
        n->text.append(std::to_string(adsLeft));
    }
    setActive(playButton, false);
    setActive(unlockButton, true);
    setActive(iconLock, true);
    if (ui::Image* bg = mainBackground.get(); bg && !backgroundColor.empty()) bg->color = backgroundColor[0];
    if (ui::Image* header = tabHeader.get()) header->gameObject()->setActive(false);
    if (hint) hint->text.assign(kHintLocked);
    setActive(gSelectMode, false);
}

// A lighter fill than SetInfo: stars, lock state and high score are not touched.
void SongUI::updateInfo(const Song& rowSong) {
    song = rowSong;
    hasSong = true;
    songID = rowSong.id;
    setText(songNameTxt.get(), "name", rowSong.songName);
    // Tested first because a view without a singer text is acceptable here, while setText would
    // log a warning.
    if (singerTxt) setText(singerTxt.get(), "singer", rowSong.singer);
    ui::Image* disc = avatar.get();
    if (!disc) return;
    SongDiscAvatar* discs = SongDiscAvatar::ins.get();
    if (!discs) {
        Log::warning("SongUI: no disc table in the scene; the unlock screen keeps its disc");
        return;
    }
    if (auto picture = discs->getAvatar(songID)) disc->sprite = picture;
}

void SongUI::SetVoteNumber(int n) {
    if (ui::Text* votes = numVoteTxt.get()) {
        votes->gameObject()->setActive(true);
        votes->text = std::to_string(n) + kVoteSuffix;
    }
    // The rank label gives way to the vote count.
    if (ui::Text* rank = rankText.get()) rank->gameObject()->setActive(false);
}

void SongUI::onEnable() {
    // A list row is refilled right after the list enables it; the unlock screen's view is not.
    if (list || songID.empty()) return;
    // Read from the store on each enabling, as a round may have changed the stars since.
    setStars(GameStatic::getHighScoreStar(songID));
}

// ---- starting a song --------------------------------------------------------------------

void SongUI::Play() { startSelectedSong(); }

// Claims the right to start, and false means another start is under way. The flag lives on the
// list controller, so a tap on a different row is refused too. A view outside a list uses the
// current controller, and with no controller the start goes ahead unguarded. The callback in
// waitThenStartGame releases the flag.
bool SongUI::beginStart() {
    ListSongController* owner = list.get();
    if (!owner) owner = ListSongController::current();
    if (owner) {
        if (owner->isStarting) {
            Log::info("SongUI: a song is already starting; \"" + songID + "\" ignored");
            return false;
        }
        owner->isStarting = true;
    }
    return true;
}

void SongUI::startSelectedSong() {
    if (!hasSong) {
        Log::error("Song :: " + songID + " undefined!!!");
        return;
    }
    startSong(songID, true);
}

void SongUI::startSong(const std::string& id, bool rowCharacter) {
    // Comes before everything else, so a refused tap cannot change the level settings or stop the
    // music of the start in progress.
    if (!beginStart()) return;
    if (LevelController* level = LevelController::ins.get()) {
        // Difficulty and character are written before StartGame, so they are in place when it
        // runs. Without a picker the earlier difficulty stays.
        if (SelectMode* picker = selectMode.get()) level->gameDifficultMode = picker->currentDifficultMode;
        SwapCharacterSelect* swap = swapCharacterSelect.get();
        // rowCharacter is false when the row has moved on to another song, whose character choice
        // must not be applied to this one.
        level->isSwapCharacter = rowCharacter && swap && swap->isSwapCharacter;
        level->StartGame(GameMode::FreePlay, id, false);
    } else {
        Log::warning("SongUI: no level controller; \"" + id + "\" starts on the round's defaults");
    }
    if (AudioManager2* audio = AudioManager2::Instance()) {
        audio->StopBGM();
        audio->PlaySFX("confirmMenu", "");
    }
    // The record of the chosen song spins while the round loads.
    if (engine::ui::Image* disc = avatar.get()) disc->gameObject()->addComponent<RotationLoop>();
    AlphaLoading::Instance()->StartLoading();
    // Not on the row: recycling may disable it during the wait, and the overlay would stay up.
    Coroutiner::StartRoutine(waitThenStartGame());
    Analytics::current().designEvent(std::string(kPlayEvent) + id);
}

// Needs no song id, because startSong has already given it to LevelController.
Routine SongUI::waitThenStartGame() {
    WaitForSeconds wait{kStartDelay};
    co_await wait;
    // Not tied to the row or the scene: the load happens whatever became of the row.
    InterstitialGate::Load(kGameScene, nullptr, [] {
        // Captures nothing and finds both objects through static lookups, since the row that began
        // the start may be gone. It takes back the overlay and the flag, so another song can be
        // started.
        if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
        if (ListSongController* owner = ListSongController::current()) owner->isStarting = false;
    });
}

void SongUI::loadGameScene() { InterstitialGate::LoadScene(kGameScene); }

void SongUI::onGameAdResult(bool shown) {
    // When an ad was shown, the load is left to onGameAdClosed; loading here as well would change
    // scenes behind the ad.
    if (!shown) loadGameScene();
}

void SongUI::onGameAdClosed() { loadGameScene(); }

// ---- unlocking with rewarded videos -----------------------------------------------------

void SongUI::viewAdsToUnlock() {
    if (songID.empty()) {
        Log::warning("SongUI: no song on this row; nothing to unlock");
        return;
    }
    // Test mode counts a video on every tap without playing one.
    if (GameConfig::isTestMode) {
        GameStatic* gs = gameState("test unlock");
        if (!gs) return;
        const int before = gs->getNumberAdsOfSong(songID);
        gs->setNumberAdsOfSong(songID, before + 1);
        // With 3 videos needed and 1 counted before, 1 is left: the row stays locked but grants a
        // play. The next tap leaves 0 and unlocks.
        const int left = totalNumAdsToUnlock - before - 1;
        if (left > 0) {
            setUnlockState(false, left);
            startSelectedSong();
            return;
        }
        unlockSong(songID);
        if (MenuPort* ui = gs->mainUI.get()) {
            // Set before the check, which presents whatever id the menu holds.
            ui->setUnlockSongID(songID);
            ui->checkAndShowUnlockSong();
        }
        // Reloaded once the unlock is stored, so the rows are filled from the new state.
        if (ListSongController* owner = list.get()) owner->loadListSong(owner->currentTab, true);
        return;
    }
    // The id and the count needed are taken now: the row may show another song by the answer.
    Ref<SongUI> self = this;
    const std::string requested = songID;
    const int adsTotal = totalNumAdsToUnlock;
    RewardedAd::Show(
        [self, requested, adsTotal] {
            // This branch sends the analytics event inside onRewardedAdWatched, which is why the
            // other branch sends its own.
            if (SongUI* row = self.get()) return row->onRewardedAdWatched(requested, adsTotal);
            // The row went away during the video; the watched video still counts.
            creditWatchedAd(requested, adsTotal);
            Analytics::current().designEvent(std::string(kWatchAdsEvent) + requested);
        },
        [] {
            Log::info("No ads avaiable now");
            MenuToast::show(kNoAds);
        },
        nullptr, nullptr);
}

void SongUI::unlockSong(const std::string& id) {
    if (ListSongController* owner = ListSongController::current()) owner->forgetStoredValues();
    if (GameStatic* gs = gameState("unlock")) {
        gs->setSongStatus(id, 1);
        gs->setLastSongsUnlock(id);
        gs->countTotalNumberSongUnlock();
    }
    // The row may show a different song, which must not appear unlocked by this one.
    if (songID == id) setUnlockState(true, 0);
}

// Uses no row, so a video still counts after its row is gone. Returns the videos still needed, or
// the full adsTotal when there is no game state to count in.
int SongUI::creditWatchedAd(const std::string& id, int adsTotal) {
    GameStatic* gs = gameState("rewarded unlock");
    if (!gs) return adsTotal;
    const int before = gs->getNumberAdsOfSong(id);
    gs->setNumberAdsOfSong(id, before + 1);
    const int left = adsTotal - before - 1;
    if (ListSongController* owner = ListSongController::current()) owner->forgetStoredValues();
    // With adsTotal 3 and 2 counted before, left is 0 and the song unlocks. The test includes
    // negative values, so a total of 0 unlocks too.
    if (left <= 0) {
        gs->setSongStatus(id, 1);
        gs->setLastSongsUnlock(id);
        gs->countTotalNumberSongUnlock();
        MenuToast::show(kUnlockSuccess);
    }
    return left;
}

void SongUI::onRewardedAdWatched(const std::string& requestedId, int adsTotal) {
    // Checked here because creditWatchedAd would answer adsTotal, which looks like an ordinary
    // remaining count, and the code below uses GameStatic::ins directly.
    if (!GameStatic::ins) {
        Log::warning("SongUI: no game state; the watched video for \"" + requestedId + "\" is not counted");
        return;
    }
    const int left = creditWatchedAd(requestedId, adsTotal);
    // A row refilled during the video keeps the lock state of its new song.
    if (songID == requestedId) setUnlockState(left <= 0, left);
    // Every watched video grants one play of the song it was watched for.
    if (songID == requestedId) {
        startSelectedSong();
    } else if (GameStatic::ins->getSongByID(requestedId)) {
        Log::info("SongUI: the row moved on; starting \"" + requestedId + "\" as asked");
        // startSelectedSong would play the song the row shows now, so the requested id is started
        // directly.
        startSong(requestedId, false);
    }
    Analytics::current().designEvent(std::string(kWatchAdsEvent) + requestedId);
}

// ---- favourite --------------------------------------------------------------------------

void SongUI::toggleLikeSong() {
    GameStatic* gs = gameState("favourite");
    if (!gs || songID.empty()) return;
    // The state before the tap decides all that follows: true turns the star off, stores 0 and
    // shows the removal toast.
    const bool was = gs->isFavoriteSong(songID);
    if (TabHeader* fav = favoriteStar.get()) fav->setActive(!was);
    gs->setFavoriteSong(songID, was ? 0 : 1);
    if (ListSongController* owner = ListSongController::current()) owner->forgetStoredValues();
    MenuToast::show(was ? kRemovedFavourite : kAddedFavourite);
}
