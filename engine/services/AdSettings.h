#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a simulated advertising network answers: an ad to load, no ad to give, or a load error.
enum class AdFill { Fill, NoFill, Fail };

struct AdNetworkSettings {
    AdFill fill = AdFill::Fill;
    double loadDelay = 0.5;     // real seconds before a load answers
    bool failShow = false;      // a loaded ad fails when it is shown
    // The fill of the network's rewarded video alone; none follows `fill`.
    std::optional<AdFill> rewardedFill;
    AdFill fillFor(bool rewarded) const { return rewarded && rewardedFill ? *rewardedFill : fill; }
};

// Settings of both simulated networks: <data>/ads.json, with the fill of the --ads flag over it.
//   {"fill": "fill|nofill|fail", "loadDelay": 0.5, "closedEarly": false, "countdown": 5,
//    "autoClose": 0, "primary": {"fill": ..., "loadDelay": ..., "failShow": false, "rewardedFill": ..., "appId": ...,
//    "bannerUnitId": ..., "interstitialUnitId": ..., "rewardedUnitId": ...,
//    "bannerHeightRatio": 0.15}, "video": {"fill": ..., "loadDelay": ..., "gameId": ...}}
struct AdSettings {
    AdNetworkSettings primary;
    AdNetworkSettings video;
    // A rewarded ad grants its reward after this many real seconds on screen.
    double countdown = 5;
    // The player closes every ad before its reward (the simulated "closed early").
    bool closedEarly = false;
    // > 0: an ad closes itself after this many real seconds (unattended runs).
    double autoClose = 0;

    std::string primaryAppId = "ca-app-ballad-lane~0001";
    std::string bannerUnitId = "ballad-lane/banner";
    std::string interstitialUnitId = "ballad-lane/interstitial";
    std::string rewardedUnitId = "ballad-lane/rewarded";
    std::string videoGameId = "3141592";
    std::string rewardedPlacementId = "rewardedVideo";
    std::string defaultPlacementId = "video";
    // The adaptive banner's height over the screen width. The screens keep their content above
    // a banner up to a quarter of the width; a taller one would cover them, so it is refused.
    static constexpr double kMaxBannerHeightRatio = 0.25;
    double bannerHeightRatio = 0.15;

    static std::optional<AdFill> parseFill(std::string_view text);
    static const char* fillName(AdFill fill);

    // Reads the JSON text over the defaults; bad values keep their default with a log line.
    static AdSettings fromJson(std::string_view text, const char* what = "ads settings");
    // <data>/ads.json (defaults when absent), then the command-line fill if one was given.
    static AdSettings load();

    // The --ads flag; none leaves the file's fill alone.
    static void setFillOverride(std::optional<AdFill> fill);
    static std::optional<AdFill> fillOverride();
    void applyFill(AdFill fill);
};

}  // namespace engine
