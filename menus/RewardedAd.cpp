/*
 * Passes a rewarded video request to the advertisement manager, or fails it on the spot when there
 * is none.
 */
#include "menus/RewardedAd.h"

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "engine/core/Log.h"

void RewardedAd::Show(std::function<void()> onSuccess, std::function<void()> onFail, std::function<void()> onSkip,
                      const engine::Object* owner) {
    AdsManager* ads = AdsManager::ins.get();
    if (!ads) {
        engine::Log::warning("menus: no advertisement manager; the rewarded video fails");
        if (onFail) onFail();
        return;
    }
    // The answers are tied to the owner, or to the active scene when the owner is null.
    ads->ShowRewardedAd(RewardedAdCallbacks(std::move(onSuccess), std::move(onFail), std::move(onSkip),
                                            owner ? CallbackTarget::object(owner) : CallbackTarget::activeScene()));
}
