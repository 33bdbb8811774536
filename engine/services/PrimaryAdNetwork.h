#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/world/Object.h"
#include "engine/services/AdNetwork.h"

namespace engine {

class GameObject;

// The simulated primary advertising network: an adaptive banner at the bottom of the screen,
// interstitials, and one shared rewarded-video object. Loads answer after the settings' delay
// with the settings' fill.
class PrimaryAdNetwork : public AdNetwork {
public:
    static constexpr int kBannerSortingOrder = 31000;

    // What every ad handle shares: a load that answers once, and whether it holds an ad.
    class Ad {
    public:
        virtual ~Ad() = default;
        Signal<> onAdLoaded;
        Signal<const std::string&> onAdFailedToLoad;
        bool isLoaded() const { return loaded_; }
        bool isLoading() const { return loading_; }
        const std::string& unitId() const { return unitId_; }

    protected:
        Ad(PrimaryAdNetwork& network, std::string unitId);
        // Asks the network; `loaded` runs on success before onAdLoaded.
        void startLoad(std::function<void()> loaded = nullptr);
        // The network, or null (with a log line) once it is gone.
        PrimaryAdNetwork* network() const;

        bool loaded_ = false;
        bool loading_ = false;
        bool rewardedAd_ = false;
        std::string unitId_;
        std::weak_ptr<Ad> weakSelf_;

    private:
        PrimaryAdNetwork* network_;
        std::weak_ptr<bool> networkAlive_;
        friend class PrimaryAdNetwork;
    };

    class Banner : public Ad {
    public:
        Banner(PrimaryAdNetwork& network, std::string unitId) : Ad(network, std::move(unitId)) {}
        ~Banner() override;
        void loadAd(const std::string& testDevice);
        void show();
        void hide();
        void destroy();
        bool isVisible() const;
        // Zero until loaded.
        float GetWidthInPixels() const { return widthPx_; }
        float GetHeightInPixels() const { return heightPx_; }
        const std::string& testDevice() const { return testDevice_; }

    private:
        void buildView();
        Ref<GameObject> view_;
        float widthPx_ = 0, heightPx_ = 0;
        bool visible_ = true;
        std::string testDevice_;
    };

    // A full-screen ad shown once per load.
    class FullScreenAd : public Ad {
    public:
        Signal<> onAdOpening;
        Signal<> onAdClosed;
        Signal<const std::string&> onAdFailedToShow;
        void loadAd() { startLoad(); }
        void show();
        bool isShowing() const { return showing_; }

    protected:
        FullScreenAd(PrimaryAdNetwork& network, std::string unitId, bool rewarded)
            : Ad(network, std::move(unitId)), rewarded_(rewarded) {}
        virtual void rewardEarned() {}

    private:
        bool rewarded_;
        bool showing_ = false;
    };

    class Interstitial : public FullScreenAd {
    public:
        Interstitial(PrimaryAdNetwork& network, std::string unitId) : FullScreenAd(network, std::move(unitId), false) {}
    };

    class RewardedVideo : public FullScreenAd {
    public:
        explicit RewardedVideo(PrimaryAdNetwork& network) : FullScreenAd(network, "", true) { rewardedAd_ = true; }
        Signal<> onAdRewarded;
        void loadAd(const std::string& unitId);

    protected:
        void rewardEarned() override { onAdRewarded.raise(); }
    };

    explicit PrimaryAdNetwork(AdSettings settings);
    const char* networkName() const override { return "PrimaryAds"; }
    const AdNetworkSettings& networkSettings() const override { return settings().primary; }

    // Answers on a later frame.
    void initialize(std::function<void()> done);
    void setAppVolume(float volume);
    float appVolume() const { return appVolume_; }
    float soundVolume() const override { return appVolume_; }

    std::shared_ptr<Banner> createBanner(const std::string& unitId);
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId);
    RewardedVideo& rewardedVideo() { return *rewarded_; }

    // The App's network; one made from AdSettings::load() when there is none.
    static PrimaryAdNetwork& current();

private:
    float appVolume_ = 1.f;
    std::shared_ptr<RewardedVideo> rewarded_;
};

}  // namespace engine
