#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "state/GameMode.h"

class SelectMode;
class WeekSelect;

// The mode screen of "ModeSelect": free play opens the song list ("LevelSelect"), story mode
// opens the week panel, whose start plays the week's first song ("Game"), and a locked week can
// be tried once by watching a rewarded video.
//
// One start per visit: once a scene change has begun every start button, the try included, is
// ignored, and a late reward starts nothing. A week without songs is neither started nor tried.
// A target scene this build does not have is logged and the screen is given back to the player.
class ModeSelectController : public engine::Component {
public:
    static constexpr const char* kLevelSelectScene = "LevelSelect";
    static constexpr const char* kGameScene = "Game";
    static constexpr const char* kMenuTheme = "menuTheme";
    static constexpr const char* kConfirmSound = "confirmMenu";
    static constexpr float kStartDelay = 1.0f;  // lets the confirm sound and the overlay play
    static constexpr const char* kNoAdsToast = "No ads! Please try again later!";
    static constexpr const char* kSkippedToast = "Bạn đã bỏ qua quảng cáo! Hãy xem hết để chơi thử tuần này!";
    static constexpr const char* kTryWeekEvent = "WeekSelect:TryWeek:";

    engine::Ref<SelectMode> selectMode;
    engine::Ref<WeekSelect> weekSelect;
    bool isLoading = false;
    // Shows the week panel (the scene opens it as a popup); without it the panel's object is
    // activated.
    std::function<void()> showWeekPanel;

    void OnClickFreePlay();
    void OnClickStoryMode();
    void OnClickStartStoryMode();
    void OnClickTryWeekWithAds();

protected:
    void start() override;

private:
    void freePlayRoutine();
    void storyModeRoutine(GameMode mod, bool isTryWeek);
    engine::Routine FreePlayRoutine();
    engine::Routine StoryModeRoutine(GameMode mod, bool isTryWeek);
    void OnTryWeekAdsRewarded();
    void OnFreePlayAdsShown(bool shown);
    void OnFreePlayAdsClosed();
    void OnStoryAdsShown(bool shown);
    void OnStoryAdsClosed();
    void loadLevelSelectScene();
    void loadGameScene();
    void load(const std::string& scene);
    void beginLoading();
    void copyDifficulty();
    // Whether the current week has songs; logs the refusal when it has none.
    bool weekHasSongs(const char* action) const;
    void gate(void (ModeSelectController::*onShown)(bool), void (ModeSelectController::*onClosed)());

    bool loadAsked_ = false;
};
