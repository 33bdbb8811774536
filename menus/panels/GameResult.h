#pragma once
#include <array>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class NumberRunning;
class ProgressBar;
class TimeCountDown;

// The results panel of the free-play menu, with its revival dialog. The dialog counts
// `totalTimeRemain` seconds down on a bar; a rewarded video revives, the end of the count shows
// the result. The result shows the song, score, high score, speed and up to three stars that pop
// in 0.5 s apart (real time, each with its sound). Pending pop-ins are cancelled by a hide and by
// the next show, so no star sound plays twice; the menu's unlock check a second after a show is
// skipped once the menu is gone.
class GameResult : public engine::Component {
public:
    engine::Ref<engine::GameObject> resultScreen;
    engine::Ref<engine::ui::Text> songNameText, currentScoreText, highScoreText;
    engine::Ref<engine::GameObject> star1, star2, star3;
    std::array<engine::Ref<engine::GameObject>, 3> effectStar;
    engine::Ref<engine::GameObject> revivalDialog;
    engine::Ref<engine::ui::Image> timeImage;
    // When set, the time bar is drawn by width through it rather than by the fill amount.
    engine::Ref<ProgressBar> timeBar;
    engine::Ref<engine::GameObject> dialogStar1, dialogStar2, dialogStar3;
    engine::Ref<engine::ui::Text> dialogCurrentScoreText, dialogHighScoreText;
    engine::Ref<engine::ui::Text> speedText;
    engine::Ref<NumberRunning> rankTextRunning;
    engine::Ref<TimeCountDown> timeRemainCountDown;
    engine::Ref<engine::ui::Button> rankingBtn;  // not used by the panel's code
    int totalTimeRemain = 20;

    std::string songName;
    int currentScore = 0;
    int highScore = 0;
    int numStar = 0;
    float revivalTimeLeft = 0.f;
    int previousRank = 0, rank = 0, totalRank = 0;
    float speed = 0.f;

    static constexpr double kStarGap = 0.5;          // real seconds between pop-ins
    static constexpr float kStarPopIn = 0.2f;        // seconds of the scale-in
    static constexpr double kUnlockCheckDelay = 1.0;  // game seconds after a show
    static constexpr float kRankRun = 0.5f;

    void showGameResult(const std::string& name, int score, int highScore, int stars, float speed);
    void showRevivalDialog(const std::string& name, int score, int highScore, int stars, float speed);
    void showGameResult();
    void showAdsRewardToRevival();
    void hideRevivalDialog();
    void hideGameResult();
    bool isShowGameResult() const;
    bool isShowRevivalDialog() const;
    void updateRankText(int rank, int previousRank, int totalRank);

    // "Tốc độ: x" and the speed over ten, shortest form (15 → "1.5", 10 → "1").
    static std::string speedLabel(float speed);
    int pendingStars() const;

protected:
    void update() override;
    void onDestroy() override;

private:
    void showStars();
    void showStar1() { popStar(1); }
    void showStar2() { popStar(2); }
    void showStar3() { popStar(3); }
    void popStar(int k);
    void cancelStars();
    void OnRevivalTimeOut(bool finished);
    void showTimeLeft(float share);
    void OnRankRunFinished();
    void scheduleUnlockCheck();
    engine::GameObject* star(int k) const;
    engine::Routine starRoutine(int k);

    std::array<engine::RoutineHandle, 3> starRoutines_;
    std::array<bool, 3> starPending_{};
    bool unlockCheckDue_ = false;  // the check came while the result was up: run it on hide
};
