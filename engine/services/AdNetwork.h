#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world/Object.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSettings.h"

namespace engine {

class App;

// Base of the simulated advertising networks: their settings, answers that arrive later in real
// time (as a real network answers from its own thread, here always on the main thread) and the
// full-screen overlay they draw.
class AdNetwork {
public:
    explicit AdNetwork(AdSettings settings);
    virtual ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    virtual const char* networkName() const = 0;
    // Volume of the advertisements' own sound.
    virtual float soundVolume() const { return 1.f; }
    virtual const AdNetworkSettings& networkSettings() const = 0;

    AdSettings& settings() { return settings_; }
    const AdSettings& settings() const { return settings_; }
    bool isInitialized() const { return initialized_; }
    // The overlay this network shows now, or null.
    AdOverlay* overlay() const { return overlay_.get(); }
    bool isShowing() const { return overlay() != nullptr; }
    size_t pendingAnswers() const { return timers_.size(); }

protected:
    // Runs fn `seconds` of real time from now, never inside the calling frame's call.
    void after(double seconds, std::function<void()> fn);
    AdOverlay* openOverlay(const std::string& kind, bool rewarded, std::function<void()> onReward,
                           std::function<void()> onClose);
    // Handles check this before they touch a network that may have been replaced.
    std::weak_ptr<bool> aliveToken() const { return alive_; }

    bool initialized_ = false;

private:
    void poll();

    struct Timer {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    AdSettings settings_;
    std::vector<Timer> timers_;
    uint64_t nextOrder_ = 0;
    App* app_ = nullptr;
    int system_ = 0;
    bool polling_ = false;
    Ref<AdOverlay> overlay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
