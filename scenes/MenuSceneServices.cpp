/*
 * Sends the menus' requests for interstitial and rewarded ads to the advertisement manager. Each
 * request looks the manager up afresh, bundles its callbacks with a target made from the owner and
 * hands them over; with no manager, the base class answers instead.
 */
#include "scenes/MenuSceneServices.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "menus/MenuServices.h"

namespace {

// Without an owner, the answer is tied to the active scene rather than to one object.
CallbackTarget targetOf(const engine::Object* owner) {
    return owner ? CallbackTarget::object(owner) : CallbackTarget::activeScene();
}

class AdsMenuServices : public MenuServices {
public:
    void showAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed,
                           const engine::Object* owner) override {
        AdsManager* ads = AdsManager::ins.get();
        // The callbacks are moved here and again below; returning at once keeps the two moves on
        // separate paths.
        if (!ads) return MenuServices::showAdsAndLoading(isMain, std::move(onShown), std::move(onClosed), owner);
        ads->ShowAdsAndLoading(isMain,
                               std::make_shared<InterstitialCallbacks>(std::move(onShown), std::move(onClosed), targetOf(owner)));
    }
    void showRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail, std::function<void()> onSkip,
                        const engine::Object* owner) override {
        AdsManager* ads = AdsManager::ins.get();
        if (!ads) return MenuServices::showRewardedAd(std::move(onSuccess), std::move(onFail), std::move(onSkip), owner);
        ads->ShowRewardedAd(RewardedAdCallbacks(std::move(onSuccess), std::move(onFail), std::move(onSkip), targetOf(owner)));
    }
};

}  // namespace

void installMenuServices() { MenuServices::install(std::make_shared<AdsMenuServices>()); }
