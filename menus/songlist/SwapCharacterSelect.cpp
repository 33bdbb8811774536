/*
 * Fills a song row's two portraits, keeps track of which character is picked, and opens the second
 * one through a rewarded video. Init takes the song and puts the row back on character 1.
 * SelectChar2 then either switches at once or asks for the video, and the reward answer stores the
 * unlock and calls SelectChar2 again to finish the switch. The row's own unlock flag decides which
 * branch runs.
 */
#include "menus/songlist/SwapCharacterSelect.h"

#include "engine/gfx/PictureCache.h"
#include "engine/services/Analytics.h"
#include "engine/ui/graphics/Image.h"
#include "framework/fit/UIHelper.h"
#include "framework/loading/AlphaLoading.h"
#include "menus/MenuToast.h"
#include "menus/RewardedAd.h"
#include "menus/songlist/ListSongController.h"

using namespace engine;

namespace {

void setPortrait(ui::Image* image, const std::string& iconPath) {
    if (!image || iconPath.empty()) return;
    PictureCache* pictures = PictureCache::current();
    auto sprite = pictures ? pictures->sprite(iconPath) : nullptr;
    if (!sprite) {
        Log::warning("SwapCharacterSelect: no picture \"" + iconPath + "\"; the portrait stays");
        return;
    }
    image->sprite = sprite;
}

}  // namespace

void SwapCharacterSelect::Init(const Song& rowSong) { Init(rowSong, -1); }

void SwapCharacterSelect::Init(const Song& rowSong, int char2Unlocked) {
    isSwapCharacter = false;
    song = rowSong;
    // Needs the new song in place first, because a negative argument asks that song for its stored
    // unlock. Zero or above is taken as the answer and skips the lookup.
    char2Unlocked_ = char2Unlocked < 0 ? song.IsChar2Unlocked() : char2Unlocked > 0;
    // A song without icons keeps the portraits shown before.
    setPortrait(char1Image.get(), song.myCharacterIcon);
    setPortrait(char2Image.get(), song.opCharacterIcon);
    if (ui::Image* a = char1Image.get(); a && a->sprite) UIHelper::fitImageToSprite(a);
    if (ui::Image* b = char2Image.get(); b && b->sprite) UIHelper::fitImageToSprite(b);
    // Selection goes first and the lock second; neither step depends on which song the row showed
    // before.
    SelectChar1();
    updateLockChar2();
}

void SwapCharacterSelect::SelectChar1() {
    if (GameObject* g = gSelect1.get()) g->setActive(true);
    if (GameObject* g = gSelect2.get()) g->setActive(false);
    isSwapCharacter = false;
}

void SwapCharacterSelect::updateLockChar2() {
    const bool locked = !char2Unlocked_;
    if (GameObject* g = gLockChar2.get()) g->setActive(locked);
    if (ui::Image* img = char2Image.get()) img->color = locked ? kLockedTint : Color::white();
}

void SwapCharacterSelect::SelectChar2() {
    if (char2Unlocked_) {
        isSwapCharacter = true;
        if (GameObject* g = gSelect1.get()) g->setActive(false);
        if (GameObject* g = gSelect2.get()) g->setActive(true);
        return;
    }
    if (song.id.empty()) {
        Log::warning("SwapCharacterSelect: no song on this row; nothing to unlock");
        return;
    }
    // The id is taken now: the row may be refilled with another song before the video ends.
    Ref<SwapCharacterSelect> self = this;
    const std::string requested = song.id;
    RewardedAd::Show(
        [self, requested] {
            if (SwapCharacterSelect* s = self.get()) return s->OnChar2AdsRewarded(requested);
            // The row went away during the video; the watched video still unlocks.
            Song watched;
            // The id alone is filled in here, since the row that held the full song is gone.
            watched.id = requested;
            watched.UnlockChar2();
        },
        [self] {
            if (SwapCharacterSelect* s = self.get()) s->OnChar2AdsFailed();
        },
        [self] {
            if (SwapCharacterSelect* s = self.get()) s->OnChar2AdsSkipped();
        },
        nullptr);
}

void SwapCharacterSelect::OnChar2AdsFailed() {
    SelectChar1();
    MenuToast::show(kNoAdsToast);
}

void SwapCharacterSelect::OnChar2AdsSkipped() {
    SelectChar1();
    MenuToast::show(kSkipToast);
}

void SwapCharacterSelect::OnChar2AdsRewarded(const std::string& requestedId) {
    if (AlphaLoading* overlay = AlphaLoading::existing()) overlay->EndLoading();
    Song unlocked;
    unlocked.id = requestedId;
    unlocked.UnlockChar2();
    // The list may hold a value read before this unlock, and a later refill from it would show the
    // lock again.
    if (ListSongController* owner = ListSongController::current()) owner->forgetStoredValues();
    // If song A was asked for and the row now shows B, A is stored as unlocked while B keeps its
    // own lock and selection.
    if (song.id == requestedId) {
        // Must be set before SelectChar2 runs, or that call would take the locked branch and
        // request another video.
        char2Unlocked_ = true;
        updateLockChar2();
        SelectChar2();
    } else {
        Log::info("SwapCharacterSelect: character 2 of \"" + requestedId + "\" unlocked; the row now shows \"" +
                  song.id + "\"");
    }
    Analytics::current().designEvent(std::string(kUnlockEvent) + requestedId);
}
