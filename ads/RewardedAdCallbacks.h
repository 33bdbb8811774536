#pragma once
#include <functional>

#include "ads/CallbackTarget.h"

// The rewarded contract: exactly one of success, failure or skip per request, and none once the
// requester is gone. Any callback may be empty.
class RewardedAdCallbacks {
public:
    RewardedAdCallbacks() = default;
    RewardedAdCallbacks(std::function<void()> onSuccess, std::function<void()> onFail, std::function<void()> onSkip,
                        CallbackTarget target = CallbackTarget::activeScene());

    // A request is pending until one outcome was reported.
    bool pending() const { return pending_; }
    bool hasSuccess() const { return pending_ && static_cast<bool>(onSuccess_); }

    void success() { answer(onSuccess_, "success"); }
    void fail() { answer(onFail_, "failure"); }
    void skip() { answer(onSkip_, "skip"); }
    // Drops the request without an answer.
    void clear();

private:
    void answer(std::function<void()>& which, const char* what);

    std::function<void()> onSuccess_, onFail_, onSkip_;
    CallbackTarget target_;
    bool pending_ = false;
};
