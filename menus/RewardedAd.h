#pragma once
#include <functional>

namespace engine {
class Object;
}

// A rewarded video for a menu: exactly one of the three answers, none once `owner` is gone.
// Without an advertisement manager the request fails at once.
struct RewardedAd {
    static void Show(std::function<void()> onSuccess, std::function<void()> onFail, std::function<void()> onSkip,
                     const engine::Object* owner);
};
