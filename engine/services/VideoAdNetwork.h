#pragma once
#include <map>
#include <string>

#include "engine/core/Signal.h"
#include "engine/services/AdNetwork.h"

namespace engine {

// The simulated video advertising network: placements that become ready after the load delay,
// shown by id, each show ending in one finish notification.
class VideoAdNetwork : public AdNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };

    explicit VideoAdNetwork(AdSettings settings);
    const char* networkName() const override { return "VideoAds"; }
    const AdNetworkSettings& networkSettings() const override { return settings().video; }

    // Placements start loading once initialised; a failing network reports onError instead.
    void initialize(const std::string& gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    bool isReady(const std::string& placementId) const;
    // A placement that is not ready finishes as Failed on a later frame.
    void show(const std::string& placementId);
    // The default full-screen placement.
    void show() { show(settings().defaultPlacementId); }
    bool isReady() const { return isReady(settings().defaultPlacementId); }

    Signal<const std::string&> onReady;
    Signal<const std::string&> onError;
    Signal<const std::string&> onStart;
    Signal<const std::string&, ShowResult> onFinish;

    // The App's network; one made from AdSettings::load() when there is none.
    static VideoAdNetwork& current();

private:
    struct Placement {
        bool ready = false;
        bool loading = false;
        bool rewarded = false;
    };
    void load(const std::string& placementId);
    void finishLater(const std::string& placementId, ShowResult result);

    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, Placement> placements_;
};

}  // namespace engine
