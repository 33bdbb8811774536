#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Object;
}

// What the menus ask of the advertisement manager, which lives above them. The scenes install
// the real one; without it no advertisement is shown (interstitials answer "not shown", rewarded
// videos fail), so a menu never waits on a network that is not there. Each answer is tied to an
// owner and dropped once the owner is gone.
class MenuServices {
public:
    virtual ~MenuServices() = default;

    // onShown(false) when nothing was shown; onClosed once a shown one has closed.
    virtual void showAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed,
                                   const engine::Object* owner);
    // Exactly one of the three answers.
    virtual void showRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail,
                                std::function<void()> onSkip, const engine::Object* owner);

    // The services of the running App, else the stand-in without advertisements.
    static MenuServices& current();
    static void install(std::shared_ptr<MenuServices> services);
};
