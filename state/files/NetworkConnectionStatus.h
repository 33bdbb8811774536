#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"

// Probes a URL now and then to tell whether the network is reachable. Lost only after
// checkNetworkCount failed probes in a row; one success makes it connected again.
class NetworkConnectionStatus : public engine::Component {
public:
    static inline NetworkConnectionStatus* ins = nullptr;
    static inline bool isActive = false;
    bool isConnected = true;
    std::string checkNetworkURL;
    float currentTime = 0.f;
    float checkNetworkTime = 5.f;
    int numberError = 0;
    int checkNetworkCount = 3;

    static void setActive(bool active) { isActive = active; }
    // callback(true) when the request completed with a 2xx reply; always called, later.
    void checkNetwork(std::function<void(bool)> callback);
    // Counts one probe result.
    void onProbeResult(bool success);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
};
