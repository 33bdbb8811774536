#pragma once
#include <functional>

#include "ads/CallbackTarget.h"

// The interstitial contract: onShown once, with whether an ad was shown; onClosed once after a
// shown ad closed, never after onShown(false). Either may be empty.
class InterstitialCallbacks {
public:
    InterstitialCallbacks() = default;
    InterstitialCallbacks(std::function<void(bool)> onShown, std::function<void()> onClosed,
                          CallbackTarget target = CallbackTarget::activeScene());

    void shown(bool wasShown);
    void closed();
    bool answered() const { return shownCalled_; }
    bool closeAnswered() const { return closedCalled_; }

private:
    std::function<void(bool)> onShown_;
    std::function<void()> onClosed_;
    CallbackTarget target_;
    bool shownCalled_ = false;
    bool closedCalled_ = false;
};
