#pragma once
#include <string>

#include "menus/panels/Popup.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The two-step rating prompt: first "do you like the game?", then a request to review it on the
// store page. Each step sets the question, both button labels and the buttons' listeners (only
// the listeners it added itself are taken off again, never the scene's). "Rated" is 1 once the
// player chose to rate, saved at once; after that the prompt never shows itself again.
class RatePopup : public Popup {
public:
    static constexpr const char* enjoy = "Bạn yêu quí có thích trò chơi này hay cần thêm bài hát không?";
    static constexpr const char* like = "Hãy bình luận trên trang ứng dụng giúp mình nhé?";
    static constexpr const char* dont_like = "Méo thích thì thôi :))";
    // The prompt shows when a draw from 0 to showChance - 1 is 0.
    static constexpr int showChance = 3;
    static constexpr const char* kRatedKey = "Rated";
    // Only this scene name quits on "remind later", and only on Android; no scene of ours has it.
    static constexpr const char* kQuitSceneName = "main";
    static constexpr bool kRunsOnAndroid = false;

    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::ui::Button> btnYes, btnNo;

    // After a result with more than one star.
    void RandomShow();
    void ShowLikeQuestion();
    void ShowLike();
    void showUnlike();
    void RateNow();
    void NotRate();
    void RemindLater();

    static bool isRated();

protected:
    void start() override;

private:
    using Step = void (RatePopup::*)();
    void setStep(const char* yesText, const char* noText, const char* question, Step onYes, Step onNo);
    void listen(engine::ui::Button* button, int& token, Step step);
    static void setLabel(engine::ui::Button* button, const char* text);

    int yesToken_ = -1, noToken_ = -1;
};
