#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "round/IRoundHudController.h"
#include "round/hud/IRoundHud.h"
#include "state/PortRef.h"

namespace engine::ui {
class Text;
}
class TextScoreBonusEffect;

// The round's screen: the score line, the start count-down, the pause and replay screens and
// the revival by rewarded video.
class GameUI : public engine::Component, public IRoundHud {
public:
    engine::Ref<engine::GameObject> gStartGameCountDown;
    // Element k shows at count-down step k + 1.
    std::vector<engine::Ref<engine::GameObject>> listCountDown;
    engine::Ref<engine::GameObject> gReplayScreen;
    // The pause screen the pause button shows (also shown for an application pause).
    engine::Ref<engine::GameObject> gPauseScreen;
    engine::Ref<engine::ui::Text> textInfo;
    // The judgement widget the round's hits go to (the stage's own, or the HUD's).
    engine::Ref<TextScoreBonusEffect> judgementEffect;

    // The round controller; when unset, the one the game state holds is used.
    PortRef<IRoundHudController> gameController;
    using Answer = std::function<void()>;
    // How sounds are played; unset, the sound manager plays them.
    std::function<void(const std::string&)> playSound;
    // How a rewarded video is asked for (exactly one answer is expected, but a late second one
    // is ignored). Unset, the round controller asks for it itself (RequestRevival).
    std::function<void(Answer onSuccess, Answer onFail, Answer onSkip)> showRewardedAd;

    static constexpr float kCountDownStep = 0.5f;

    void UpdateScoreInfo() override;
    void StartGameCount() override;
    // Cuts a running count-down short and hides its panel (the round was paused).
    void StopGameCount();
    bool isCounting() const { return countDown_.running(); }
    void ShowCountDownStep(int step);
    void ShowReplayScreen() override;
    void HideReplayScreen() override;
    void ShowPauseScreen(bool shown) override;
    void PlayEffectByState(HitRating rating, const std::string& suffix) override;
    void OnPauseButtonClick(engine::GameObject* pauseScreen);
    void OnPauseScreenPlayButtonClick(engine::GameObject* pauseScreen);
    void OnPauseScreenExitButtonClick();
    void ShowAdsRewardToRevival();
    // The replay screen's decline: ends the round as a skipped revival would.
    void OnReplayScreenGiveUpClick();
    // The game-over screen's replay: the same song again, from its beginning.
    void OnGameOverReplayClick();
    // Whether this round's revival was answered (it acts once).
    bool revivalAnswered() const { return revivalAnswered_; }

    // "{3} | {4}\n Score:{0} | Misses:{1} | Accuracy:{2}%"; the names are copied as they are.
    static std::string ScoreInfoText(std::string_view singer, std::string_view songName, int totalScore,
                                     int missCount, float accuracy);
    // The same text written over `out`, reusing its storage.
    static void WriteScoreInfo(std::string& out, std::string_view singer, std::string_view songName, int totalScore,
                               int missCount, float accuracy);
    // The accuracy in its shortest float form: "90", "66.66", "-100".
    static std::string AccuracyText(float accuracy);

protected:
    void onDestroy() override;

private:
    engine::Routine StartCountDownCor();
    IRoundHudController* controller() const;
    void play(const std::string& sound);
    void onRevival(int outcome);

    engine::RoutineHandle countDown_;
    bool revivalAnswered_ = false;
    bool revivalPending_ = false;
    std::string scoreText_;  // rebuilt on every score change, without a new buffer each time
};
