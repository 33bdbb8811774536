#pragma once
#include <functional>
#include <string>

// Everything the round reaches outside its scene: scene loads, the loading overlay, the sound
// manager, advertisements and haptics. The base answers with the framework's own services and
// with "no advertisement"; the "Game" scene installs one that asks the advertisement manager,
// tests install a recorder.
class RoundServices {
public:
    enum class Haptic { Light, Medium, Heavy };

    virtual ~RoundServices() = default;

    virtual void loadScene(const std::string& name);
    virtual void startLoading();
    virtual void endLoading();
    virtual void stopBGM();
    virtual void playBGM(const std::string& name);
    virtual void playSFX(const std::string& name);
    virtual void haptic(Haptic level);

    // onShown(false) when nothing is shown; onClosed once a shown one closed.
    virtual void showAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed);
    virtual void showBannerView();
    virtual void hideBannerView();
    // Exactly one of the three answers; the base has no advertisements and fails.
    virtual void showRewardedAd(std::function<void()> onSuccess, std::function<void()> onFail,
                                std::function<void()> onSkip);
};
