/*
 * Holds the three callbacks of one rewarded request and lets a single outcome through. A
 * default-constructed object is not pending and answers nothing.
 */
#include "ads/RewardedAdCallbacks.h"

#include <string>

#include "engine/core/Log.h"

RewardedAdCallbacks::RewardedAdCallbacks(std::function<void()> onSuccess, std::function<void()> onFail,
                                         std::function<void()> onSkip, CallbackTarget target)
    : onSuccess_(std::move(onSuccess)),
      onFail_(std::move(onFail)),
      onSkip_(std::move(onSkip)),
      target_(std::move(target)),
      pending_(true) {}

void RewardedAdCallbacks::clear() {
    onSuccess_ = onFail_ = onSkip_ = nullptr;
    pending_ = false;
}

void RewardedAdCallbacks::answer(std::function<void()>& which, const char* what) {
    if (!pending_) return;
    // Taken out before clear(), because which refers to one of the members that clear() empties.
    // The request has also ended before the callback runs.
    auto cb = std::move(which);
    clear();
    if (!cb) return;
    if (!target_.alive()) {
        engine::Log::info(std::string("AdsManager: rewarded ") + what + " dropped, " + target_.describe() +
                          " is gone");
        return;
    }
    cb();
}
