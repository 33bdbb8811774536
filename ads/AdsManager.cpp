/*
 * Drives the banner, the interstitials and the rewarded videos, asking the primary network first
 * and the video network second. Init() sets up both networks and subscribes the handlers; after
 * that, calls from the game start a show and network events end it. showing_ records what is on
 * screen, and a new full-screen request is refused until an outcome handler puts it back to None.
 * Callers are answered through adsFullScreenCloseCb or adsRewardCbs, which are filled per request
 * and emptied by the answer. Handlers compare the event with the recorded state first, so late or
 * repeated events change nothing.
 */
#include "ads/AdsManager.h"

#include "ads/BannerArea.h"
#include "engine/services/Analytics.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/timing/DelayedAction.h"
#include "state/GameStatic.h"
#include "state/config/GameConfig.h"
#include "state/config/PlayCountPrefs.h"

using namespace engine;

Ref<AdsManager> AdsManager::ins;

namespace {
void adEvent(const char* action, const char* type, const char* sdk, const std::string& placement) {
    Analytics::current().adEvent(action, type, sdk, placement);
}
}  // namespace

float AdsManager::now() { return Time::realtimeSinceStartup(); }

// Both clocks move together, so an advertisement of either kind restarts the wait for main and
// other requests alike.
void AdsManager::stampClocks() { lastMainAdsTime = lastOtherAdsTime = now(); }

void AdsManager::StartLoading() {
    if (AlphaLoading* a = AlphaLoading::Instance()) a->StartLoading();
}

void AdsManager::EndLoading() {
    if (AlphaLoading* a = AlphaLoading::existing()) a->EndLoading();
}

// Creation and start-up.

void AdsManager::awake() {
    // A second manager destroys its own object before touching ins, so the first one stays in
    // charge with its subscriptions and pending callbacks.
    if (AdsManager* other = ins.get(); other && other != this) {
        destroy(gameObject());
        return;
    }
    ins = this;
    // The root is kept rather than this object alone, so the whole hierarchy above the manager
    // survives a scene change with it.
    dontDestroyOnLoad(transform()->root()->gameObject());
}

void AdsManager::start() {
    if (ins.get() != this) return;  // a duplicate on its way out
    Init();
}

void AdsManager::onDestroy() {
    // The tokens mean something only after Init() has subscribed, and at shutdown there may be no
    // App left to ask for the service.
    if (listening_ && App::current())
        if (auto* v = App::get().service<VideoAdNetwork>()) {
            v->onReady.unsubscribe(videoTokens_[0]);
            v->onError.unsubscribe(videoTokens_[1]);
            v->onStart.unsubscribe(videoTokens_[2]);
            v->onFinish.unsubscribe(videoTokens_[3]);
        }
    listening_ = false;
    // A duplicate being destroyed also comes through here and must not clear the reference to the
    // surviving manager.
    if (ins.get() == this) ins.reset();
}

// Networks are initialized before anything is requested from them. With ads removed only the
// rewarded video is loaded, since the player asks for that one; banner and interstitial are left
// out.
void AdsManager::Init() {
    primary().initialize([] {});
    primary().setAppVolume(kVolume);
    VideoAdNetwork& v = video();
    v.initialize(v.settings().videoGameId, GameConfig::isTestMode);
    if (!listening_) {
        // Handlers hold a Ref and test it on every event, so an event that arrives once the
        // manager is gone does nothing.
        Ref<AdsManager> self = this;
        videoTokens_[0] = v.onReady.subscribe([self](const std::string& id) {
            if (auto* m = self.get()) m->OnVideoAdReady(id);
        });
        videoTokens_[1] = v.onError.subscribe([self](const std::string& msg) {
            if (auto* m = self.get()) m->OnVideoAdError(msg);
        });
        videoTokens_[2] = v.onStart.subscribe([self](const std::string& id) {
            if (auto* m = self.get()) m->OnVideoAdStart(id);
        });
        videoTokens_[3] = v.onFinish.subscribe([self](const std::string& id, VideoAdNetwork::ShowResult r) {
            if (auto* m = self.get()) m->OnVideoAdFinish(id, r);
        });
        listening_ = true;
    }
    isRemoveAds = GameStatic::isRemoveAds();
    if (isRemoveAds) {
        requestRewardBasedVideo();
    } else {
        showBannerView();
        requestPrimaryAds();
    }
}

// Banner.

void AdsManager::RequestBanner() {
    if (isRemoveAds || bannerView) return;
    bannerView = primary().createBanner(primary().settings().bannerUnitId);
    Ref<AdsManager> self = this;
    bannerView->onAdLoaded.subscribe([self] {
        if (auto* m = self.get()) m->HandleBannerLoaded();
    });
    bannerView->onAdFailedToLoad.subscribe([](const std::string& msg) { Log::info("Fail to load banner " + msg); });
    bannerView->loadAd("SIMULATOR");
}

// Works in two passes. Without a banner it only records the wish in isShowBanner and starts the
// request; when the load ends, HandleBannerLoaded() calls it again, and this time the banner is
// shown and its ratio published.
void AdsManager::showBannerView() {
    isShowBanner = true;
    if (!bannerView) {
        RequestBanner();
        return;
    }
    bannerView->show();
    const float w = bannerView->GetWidthInPixels();
    const float h = bannerView->GetHeightInPixels();
    Log::info("Banner size " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
    // A banner 1000 pixels wide and 150 high publishes 0.15. A width of 0 would divide by zero, so
    // the former ratio stays.
    if (w > 0) BannerArea::heightDevideWidth = h / w;
}

void AdsManager::hideBannerView() {
    if (bannerView) {
        Log::info("Hide banner view");
        bannerView->hide();
        // A ratio of 0 makes BannerArea give the strip back to the listed elements.
        BannerArea::heightDevideWidth = 0;
    }
    isShowBanner = false;
}

void AdsManager::HandleBannerLoaded() {
    if (!bannerView) return;
    // The banner may have been hidden while it was still loading, so the latest wish decides, not
    // the fact that a load finished.
    if (isShowBanner) showBannerView();
    else hideBannerView();
}

void AdsManager::RemoveAdsSuccess() {
    isRemoveAds = true;
    if (bannerView) bannerView->hide();
}

// Loading.

void AdsManager::requestPrimaryAds() {
    if (isRemoveAds) return;
    requestInterstitial();
    requestRewardBasedVideo();
}

bool AdsManager::isPrimaryInterstitialReady() const { return interstitial && interstitial->isLoaded(); }

// Each call builds a new ad object and makes it the next one to show. An ad still on screen is
// kept alive by shownInterstitial_, so a replacement can load meanwhile.
void AdsManager::requestInterstitial() {
    auto ad = primary().createInterstitial(primary().settings().interstitialUnitId);
    // The handlers are stored in the ad itself; a shared pointer captured there would form a cycle
    // and the ad would never be freed.
    std::weak_ptr<Interstitial> weak = ad;
    Ref<AdsManager> self = this;
    // Every instance gets its handlers, the first one included, so no shown ad goes unanswered.
    ad->onAdClosed.subscribe([self, weak] {
        AdsManager* m = self.get();
        auto a = weak.lock();
        // Only the ad on screen may report a close, and only once: after the reset below, a
        // repeated event no longer matches.
        if (!m || !a || m->shownInterstitial_ != a) return;
        // Released before the close is passed on, because the caller's callback may start another
        // show that sets this field again. The local pointer a keeps the ad alive until the
        // handler returns.
        m->shownInterstitial_.reset();
        m->OnFullScreenAdsClosed();
    });
    ad->onAdFailedToShow.subscribe([self, weak](const std::string& why) {
        AdsManager* m = self.get();
        auto a = weak.lock();
        if (!m || !a || m->shownInterstitial_ != a) return;
        m->shownInterstitial_.reset();
        m->HandleFullScreenFailedToShow(why);
    });
    ad->onAdFailedToLoad.subscribe([](const std::string& msg) { Log::info("Fail to load interstitial " + msg); });
    ad->loadAd();
    interstitial = ad;
}

void AdsManager::requestRewardBasedVideo() {
    rewardBasedVideo = &primary().rewardedVideo();
    rewardBasedVideo->loadAd(primary().settings().rewardedUnitId);
    // The rewarded video is one object reused for every load, so a second set of handlers would
    // make each event count twice.
    if (isRewardHandlersAdded) return;
    isRewardHandlersAdded = true;
    Ref<AdsManager> self = this;
    rewardBasedVideo->onAdFailedToLoad.subscribe([self](const std::string&) {
        AdsManager* m = self.get();
        if (!m) return;
        Log::info("Fail to load. Try load again");
        // Only a show under way is answered; a failed reload after an outcome reports nothing.
        if (m->primaryRewardShowing_) {
            m->primaryRewardShowing_ = false;
            m->RewardError();
        }
    });
    rewardBasedVideo->onAdRewarded.subscribe([self] {
        // Only noted here. The outcome is decided when the video closes, where this flag separates
        // a reward from a skip.
        if (auto* m = self.get()) m->isRewarded = true;
    });
    rewardBasedVideo->onAdClosed.subscribe([self] {
        if (auto* m = self.get()) m->HandleRewardBasedVideoClosed();
    });
    rewardBasedVideo->onAdFailedToShow.subscribe([self](const std::string& why) {
        if (auto* m = self.get()) m->HandleRewardFailedToShow(why);
    });
}

// The gate and interstitials.

bool AdsManager::canShowFullScreenAds(bool isMain) const {
    const float t = now();
    // The starting values differ: the main clock begins far in the past, so the first main request
    // need not wait, while the other clock begins at 0. With timeBetweenVideo2 at 30, for example,
    // other requests are refused for the first 30 seconds after start-up.
    const float last = isMain ? lastMainAdsTime : lastOtherAdsTime;
    const int limit = isMain ? GameConfig::timeBetweenVideo : GameConfig::timeBetweenVideo2;
    if (t - last < static_cast<float>(limit)) return false;
    return PlayCountPrefs::GetPlaySongCount() >= GameConfig::minPlayCountForAds;
}

void AdsManager::ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed) {
    ShowAdsAndLoading(isMain, std::make_shared<InterstitialCallbacks>(std::move(onShown), std::move(onClosed)));
}

void AdsManager::ShowAdsAndLoading(bool isMain, std::shared_ptr<InterstitialCallbacks> callbacks) {
    // A null argument becomes an empty object, so the code below can answer without testing for
    // null.
    auto cbs = callbacks ? std::move(callbacks) : std::make_shared<InterstitialCallbacks>();
    if (isRemoveAds || !canShowFullScreenAds(isMain)) {
        // Answering false also cancels the close callback, so a refused caller gets exactly one
        // answer.
        cbs->shown(false);
        return;
    }
    // A second request while one shows would take the first caller's close answer.
    if (isShowingFullScreen()) {
        Log::info("AdsManager: an advertisement is already on screen; not showing another");
        cbs->shown(false);
        return;
    }
    // Stored before the show starts, so a close reported from within show() would already find it.
    adsFullScreenCloseCb = [cbs] { cbs->closed(); };
    ShowFullScreenAds(isMain, [this, cbs](bool shown) {
        if (shown) StartLoading();
        cbs->shown(shown);
    });
}

void AdsManager::ShowFullScreenAds(bool isMain, std::function<void(bool)> onShown) {
    showPrimaryFirst(onShown);
    if (!isMain) Analytics::current().designEvent("Ads:ShowAds:NotMain", 1.0);
}

void AdsManager::showPrimaryFirst(const std::function<void(bool)>& onShown) {
    if (interstitial && interstitial->isLoaded()) {
        Log::info("AdsManager: show interstitial of " + std::string(kPrimarySdk));
        // The state is set before show(), since the handlers ignore a close or failure that does
        // not match it.
        showing_ = Showing::Interstitial;
        shownInterstitial_ = interstitial;
        interstitial->show();
        // The next interstitial starts loading while this one is on screen. It replaces the member
        // interstitial, but shownInterstitial_ still points to the ad being shown.
        requestInterstitial();
        if (onShown) onShown(true);
        adEvent("Show", "Interstitial", kPrimarySdk, primary().settings().interstitialUnitId);
    } else if (video().isInitialized() && video().isReady()) {
        Log::info("AdsManager: show interstitial of " + std::string(kVideoSdk));
        showing_ = Showing::Interstitial;
        video().show();
        if (onShown) onShown(true);
        adEvent("Show", "Interstitial", kVideoSdk, video().gameId());
    } else {
        Log::info("AdsManager: no interstitial to show");
        if (onShown) onShown(false);
        // Nothing was shown, so the close callback is dropped before the common closing path can
        // run it. That path still restarts both clocks, so an attempt without an ad also begins a
        // new wait.
        adsFullScreenCloseCb = nullptr;
        adEvent("FailedShow", "Interstitial", kPrimarySdk, primary().settings().interstitialUnitId);
        OnFullScreenAdsClosed();
    }
}

void AdsManager::OnFullScreenAdsClosed() {
    EndLoading();
    stampClocks();
    // Reset before the callback runs; otherwise a rewarded video requested from inside it would be
    // turned away as already on screen.
    showing_ = Showing::None;
    // Cleared before the call: the callback may ask for the next advertisement.
    if (adsFullScreenCloseCb) {
        auto cb = std::move(adsFullScreenCloseCb);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        adsFullScreenCloseCb = nullptr;
        cb();
    }
}

void AdsManager::HandleFullScreenFailedToShow(const std::string& why) {
    Log::info("AdsManager: the advertisement could not be shown: " + why);
    if (showing_ == Showing::FakeReward) {
        // A stand-in for a reward that never played is no reward.
        adsFullScreenCloseCb = nullptr;
        RewardError();
    }
    // A plain interstitial was already announced with onShown(true), so its failure is answered as
    // a close and the caller is not left waiting.
    OnFullScreenAdsClosed();
}

// Rewarded videos.

void AdsManager::ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail,
                                std::function<void()> onSkip) {
    ShowRewardedAd(RewardedAdCallbacks(std::move(onSuccess), std::move(onFail), std::move(onSkip)));
}

void AdsManager::ShowRewardedAd(RewardedAdCallbacks callbacks) {
    if (isShowingFullScreen()) {
        Log::info("AdsManager: an advertisement is already on screen; no rewarded video now");
        // The new request is failed through its own callbacks; adsRewardCbs still belongs to the
        // request on screen and stays untouched.
        callbacks.fail();
        return;
    }
    adsRewardCbs = std::move(callbacks);
    // Reward() leaves this flag true, so without the reset the next video would count as rewarded
    // even when skipped.
    isRewarded = false;
    const AdSettings& ps = primary().settings();
    rewardBasedVideo = &primary().rewardedVideo();
    if (rewardBasedVideo->isLoaded()) {
        showing_ = Showing::Rewarded;
        // Tells which network owns the rewarded show, since showing_ is Rewarded for both.
        primaryRewardShowing_ = true;
        rewardBasedVideo->show();
        StartLoading();
    } else if (video().isInitialized() && video().isReady(video().settings().rewardedPlacementId)) {
        showing_ = Showing::Rewarded;
        video().show(video().settings().rewardedPlacementId);
        StartLoading();
    } else if (interstitial && interstitial->isLoaded()) {
        Log::info("AdsManager: no rewarded video; an interstitial stands in for it");
        showing_ = Showing::FakeReward;
        shownInterstitial_ = interstitial;
        interstitial->show();
        StartLoading();
        requestInterstitial();
        adsFullScreenCloseCb = [this] { adsRewardCbs.success(); };
        adEvent("Show", "Interstitial", kPrimarySdk, ps.interstitialUnitId);
    } else if (video().isInitialized() && video().isReady()) {
        Log::info("AdsManager: no rewarded video; a video stands in for it");
        showing_ = Showing::FakeReward;
        video().show();
        adsFullScreenCloseCb = [this] { adsRewardCbs.success(); };
        StartLoading();
        adEvent("Show", "Interstitial", kVideoSdk, video().gameId());
    } else {
        adsRewardCbs.fail();
        // A new load is requested so that a later attempt may find a video.
        requestRewardBasedVideo();
        adEvent("FailedShow", "RewardedVideo", kPrimarySdk, ps.rewardedUnitId);
        Log::info("No video available");
    }
}

void AdsManager::HandleRewardBasedVideoClosed() {
    if (!primaryRewardShowing_) return;
    // Cleared before the reload, because the load-failure handler answers with RewardError() while
    // this flag is set and would turn an earned reward into a failure.
    primaryRewardShowing_ = false;
    requestRewardBasedVideo();
    Log::info("Done reward video. Try load again");
    if (isRewarded) {
        Reward();
        adEvent("Show", "RewardedVideo", kPrimarySdk, primary().settings().rewardedUnitId);
    } else {
        RewardSkip();
    }
}

void AdsManager::HandleRewardFailedToShow(const std::string& why) {
    if (!primaryRewardShowing_) return;
    primaryRewardShowing_ = false;
    Log::info("AdsManager: the rewarded video could not be shown: " + why);
    RewardError();
    requestRewardBasedVideo();
}

void AdsManager::Reward() {
    showing_ = Showing::None;
    if (adsRewardCbs.hasSuccess()) {
        // The answer leaves with its own copy, so a request made in the next 0.1 s keeps its own.
        auto answer = std::make_shared<RewardedAdCallbacks>(std::move(adsRewardCbs));
        // Moving the object copies its pending flag, so without this call the manager's own copy
        // would still count as pending.
        adsRewardCbs.clear();
        startRoutine(DelayedAction::WaitAndRun(kRewardDelay, [answer] { answer->success(); }));
    } else {
        // With no success callback there is nothing to delay; the call merely ends a pending
        // request.
        adsRewardCbs.success();
    }
    isRewarded = true;
    // A watched video counts as an advertisement, so the next interstitial has to wait its full
    // interval again.
    stampClocks();
}

// Unlike a reward, a skip leaves the clocks as they were.
void AdsManager::RewardSkip() {
    showing_ = Showing::None;
    adsRewardCbs.skip();
    EndLoading();
}

void AdsManager::RewardError() {
    showing_ = Showing::None;
    adsRewardCbs.fail();
    EndLoading();
}

// Video-network listener.

void AdsManager::OnVideoAdReady(const std::string&) {}
void AdsManager::OnVideoAdError(const std::string&) {}
void AdsManager::OnVideoAdStart(const std::string&) {}

void AdsManager::OnVideoAdFinish(const std::string& placementId, VideoAdNetwork::ShowResult result) {
    if (placementId == video().settings().rewardedPlacementId) {
        // A rewarded finish counts only while this network's own video is showing. If
        // primaryRewardShowing_ is set, the show belongs to the primary network.
        if (showing_ != Showing::Rewarded || primaryRewardShowing_) {
            Log::info("AdsManager: a rewarded finish with no request of ours; ignored");
            return;
        }
        switch (result) {
            case VideoAdNetwork::ShowResult::Failed:
                RewardError();
                break;
            case VideoAdNetwork::ShowResult::Skipped:
                Log::info("The ad was skipped before reaching the end.");
                RewardSkip();
                break;
            case VideoAdNetwork::ShowResult::Finished:
                Log::info("The ad was successfully shown.");
                Reward();
                adEvent("Show", "RewardedVideo", kVideoSdk, kRewardPlacementName);
                break;
        }
        return;
    }
    if (showing_ == Showing::None) {
        Log::info("AdsManager: a video finish with no advertisement of ours; ignored");
        return;
    }
    if (result == VideoAdNetwork::ShowResult::Failed) {
        HandleFullScreenFailedToShow("video placement " + placementId);
        return;
    }
    // Skipped and Finished are treated alike here: either way the video has left the screen.
    OnFullScreenAdsClosed();
}
