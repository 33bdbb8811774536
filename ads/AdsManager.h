#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/InterstitialCallbacks.h"
#include "ads/RewardedAdCallbacks.h"
#include "engine/core/Engine.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/VideoAdNetwork.h"

// The one persistent component through which the game shows advertisements: the banner and
// its ratio, the full-screen gate at scene changes, interstitials and rewarded videos over the
// primary network with the video network behind it.
class AdsManager : public engine::Component {
public:
    using Banner = engine::PrimaryAdNetwork::Banner;
    using Interstitial = engine::PrimaryAdNetwork::Interstitial;
    using RewardedVideo = engine::PrimaryAdNetwork::RewardedVideo;

    static engine::Ref<AdsManager> ins;

    std::shared_ptr<Banner> bannerView;
    bool isShowBanner = false;
    std::shared_ptr<Interstitial> interstitial;
    RewardedVideo* rewardBasedVideo = nullptr;
    bool isRewardHandlersAdded = false;
    bool isRewarded = false;
    bool isRemoveAds = false;
    float lastMainAdsTime = -1000000.f;
    float lastOtherAdsTime = 0.f;
    // The pending rewarded request; one outcome ends it.
    RewardedAdCallbacks adsRewardCbs;
    std::function<void()> adsFullScreenCloseCb;

    static constexpr const char* kPrimarySdk = "PrimaryAds";
    static constexpr const char* kVideoSdk = "VideoAds";
    static constexpr const char* kRewardPlacementName = "rewardedVideo";
    static constexpr float kVolume = 0.5f;
    static constexpr float kRewardDelay = 0.1f;

    void ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed);
    void ShowAdsAndLoading(bool isMain, std::shared_ptr<InterstitialCallbacks> callbacks);
    void ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail, std::function<void()> onSkip);
    void ShowRewardedAd(RewardedAdCallbacks callbacks);

    void showBannerView();
    void hideBannerView();
    void RequestBanner();
    void RemoveAdsSuccess();
    void requestPrimaryAds();
    bool isPrimaryInterstitialReady() const;
    bool canShowFullScreenAds(bool isMain) const;

    // A full-screen advertisement is on screen (or its answer is still due).
    bool isShowingFullScreen() const { return showing_ != Showing::None; }

    // Video-network listener.
    void OnVideoAdReady(const std::string& placementId);
    void OnVideoAdError(const std::string& message);
    void OnVideoAdStart(const std::string& placementId);
    void OnVideoAdFinish(const std::string& placementId, engine::VideoAdNetwork::ShowResult result);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    enum class Showing { None, Interstitial, FakeReward, Rewarded };

    void Init();
    void ShowFullScreenAds(bool isMain, std::function<void(bool)> onShown);
    void showPrimaryFirst(const std::function<void(bool)>& onShown);
    void OnFullScreenAdsClosed();
    void requestInterstitial();
    void requestRewardBasedVideo();
    void HandleBannerLoaded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardFailedToShow(const std::string& why);
    void HandleFullScreenFailedToShow(const std::string& why);
    void Reward();
    void RewardSkip();
    void RewardError();
    void StartLoading();
    void EndLoading();
    void stampClocks();
    static float now();

    engine::PrimaryAdNetwork& primary() const { return engine::PrimaryAdNetwork::current(); }
    engine::VideoAdNetwork& video() const { return engine::VideoAdNetwork::current(); }

    Showing showing_ = Showing::None;
    bool primaryRewardShowing_ = false;
    // The interstitial on screen; its closed handler is the one that counts.
    std::shared_ptr<Interstitial> shownInterstitial_;
    int videoTokens_[4] = {0, 0, 0, 0};
    bool listening_ = false;
};
