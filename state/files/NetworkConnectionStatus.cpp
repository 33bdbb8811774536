/*
 * Polls an address on a timer and turns the replies into a connected flag. While the shared switch
 * is on, update() sends a probe once the interval has passed; the reply travels through
 * checkNetwork() to onProbeResult(), which counts failures in a row.
 */
#include "state/files/NetworkConnectionStatus.h"

#include "engine/io/Http.h"

void NetworkConnectionStatus::start() { ins = this; }

void NetworkConnectionStatus::onDestroy() {
    if (ins == this) ins = nullptr;
}

void NetworkConnectionStatus::update() {
    if (!isActive) return;
    currentTime += engine::Time::deltaTime();
    if (currentTime <= checkNetworkTime) return;
    currentTime = 0.f;
    // The reply may arrive after this component is destroyed, so the callback holds a Ref and
    // tests it.
    engine::Ref<NetworkConnectionStatus> self(this);
    checkNetwork([self](bool ok) {
        if (self) self->onProbeResult(ok);
    });
}

void NetworkConnectionStatus::checkNetwork(std::function<void(bool)> callback) {
    if (checkNetworkURL.rfind("http://", 0) != 0 && checkNetworkURL.rfind("https://", 0) != 0) {
        engine::Log::warning("network probe address is not a web address: " + checkNetworkURL);
        if (callback) engine::App::get().mainQueue()->post([callback] { callback(false); });
        return;
    }
    engine::Http::current().get(checkNetworkURL, [callback](const engine::HttpResponse& r) {
        if (callback) callback(r.ok);
    });
}

void NetworkConnectionStatus::onProbeResult(bool success) {
    numberError = success ? 0 : numberError + 1;
    // With checkNetworkCount at 3, failures one and two leave it connected; the third clears the
    // flag.
    if (numberError < checkNetworkCount) {
        isConnected = true;
        return;
    }
    isConnected = false;
    engine::Log::info("CHECKED NETWORK ERROR :: PING URL " + checkNetworkURL);
}
