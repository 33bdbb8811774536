/*
 * Passes on the shown and closed answers of one interstitial, each at most once and only while the
 * target is alive.
 */
#include "ads/InterstitialCallbacks.h"

#include "engine/core/Log.h"

InterstitialCallbacks::InterstitialCallbacks(std::function<void(bool)> onShown, std::function<void()> onClosed,
                                             CallbackTarget target)
    : onShown_(std::move(onShown)), onClosed_(std::move(onClosed)), target_(std::move(target)) {}

void InterstitialCallbacks::shown(bool wasShown) {
    if (shownCalled_) return;
    // Marked before the callback runs, so a nested call cannot answer twice.
    shownCalled_ = true;
    auto cb = std::move(onShown_);
    onShown_ = nullptr;
    // Nothing was shown, so nothing will close.
    if (!wasShown) {
        // Marking the close as answered makes any later closed() return at once, which keeps the
        // promise of no close after onShown(false).
        closedCalled_ = true;
        onClosed_ = nullptr;
    }
    if (!cb) return;
    if (!target_.alive()) {
        engine::Log::info("AdsManager: interstitial answer dropped, " + target_.describe() + " is gone");
        return;
    }
    cb(wasShown);
}

void InterstitialCallbacks::closed() {
    if (closedCalled_) return;
    closedCalled_ = true;
    auto cb = std::move(onClosed_);
    onClosed_ = nullptr;
    if (!cb) return;
    if (!target_.alive()) {
        engine::Log::info("AdsManager: interstitial close dropped, " + target_.describe() + " is gone");
        return;
    }
    cb();
}
