#pragma once
#include <functional>
#include <string>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace engine {

// The full-screen advertisement a simulated network draws: a panel over everything, our own
// "Quảng cáo" label, a close button and, for a rewarded one, a countdown to the reward. Times
// are real seconds: the game may be paused under it.
class AdOverlay : public Component {
public:
    struct Options {
        std::string network;  // shown on the panel
        std::string kind;     // "interstitial", "rewarded", ...
        bool rewarded = false;
        double countdown = 5;
        bool closedEarly = false;
        double autoClose = 0;
        std::function<void()> onReward;  // once, when the countdown ends
        std::function<void()> onClose;   // once, however it closes
        float volume = 1.f;              // of the advertisement's own music; 0 plays none
        std::string music = "Audio/menuTheme";
    };

    static constexpr int kSortingOrder = 32000;

    // A new overlay that survives scene loads until it closes.
    static AdOverlay* open(Options options);

    // Closes it (the close button does this); the second call does nothing.
    void close();

    bool rewardGranted() const { return granted_; }
    bool closed() const { return closed_; }
    double secondsLeft() const;
    ui::Button* closeButton() const { return closeButton_.get(); }
    const std::string& kind() const { return options_.kind; }

protected:
    void update() override;
    void onDestroy() override;

private:
    void refreshCountdown();

    Options options_;
    double elapsed_ = 0;
    bool granted_ = false;
    bool closed_ = false;
    Ref<ui::Button> closeButton_;
    Ref<ui::Text> countdownText_;
};

}  // namespace engine
