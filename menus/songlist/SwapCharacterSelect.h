#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "state/catalogue/Song.h"

namespace engine::ui {
class Image;
}

// The two portraits of a song row: the player's own character (1) and the opponent (2). Picking
// 2 makes the player sing the opponent's part. Character 2 of a song is locked until one rewarded
// video is watched for that song (saved at once), except for the songs of defaultUnlockSongIds.
// The selection belongs to the row view and goes back to character 1 on every fill.
class SwapCharacterSelect : public engine::Component {
public:
    engine::Ref<engine::ui::Image> char1Image;
    engine::Ref<engine::ui::Image> char2Image;
    engine::Ref<engine::GameObject> gSelect1;
    engine::Ref<engine::GameObject> gSelect2;
    engine::Ref<engine::GameObject> gLockChar2;
    Song song;
    bool isSwapCharacter = false;

    static constexpr std::array<std::string_view, 2> defaultUnlockSongIds = {"tutorial", "zizaruz"};

    static constexpr const char* kNoAdsToast = "No ads! Please try again later!";
    static constexpr const char* kSkipToast = "You skip ads! Finish ads to unlock character!";
    static constexpr const char* kUnlockEvent = "SwapCharacter:Unlock:";
    // A locked portrait is dimmed under its lock, not blacked out: a black tint made the square
    // picture a solid black square that read as a missing picture.
    static inline const engine::Color kLockedTint{0.32f, 0.27f, 0.36f, 1.f};

    void Init(const Song& rowSong);
    // The same with the stored unlock already read: -1 unknown, 0 locked, 1 unlocked.
    void Init(const Song& rowSong, int char2Unlocked);
    bool isChar2Unlocked() const { return char2Unlocked_; }
    void SelectChar1();
    void SelectChar2();
    void updateLockChar2();
    // Rewarded-video success for the song whose id was asked for; the row may show another
    // song by now, and then only the stored unlock changes.
    void OnChar2AdsRewarded(const std::string& requestedId);
    void OnChar2AdsRewarded() { OnChar2AdsRewarded(song.id); }
    // The other two answers: character 1 stays selected, a toast says why.
    void OnChar2AdsFailed();
    void OnChar2AdsSkipped();

private:
    bool char2Unlocked_ = false;
};
