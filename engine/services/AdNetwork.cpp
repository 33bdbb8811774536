/*
 * Runs delayed answers from the App's loop and opens the overlay. after() queues a callback, and
 * poll(), registered as a system at construction, runs those that are due. A callback may destroy
 * this object, so both the system and poll() watch alive_. With no App at construction nothing
 * polls, and queued answers never run.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

AdNetwork::AdNetwork(AdSettings settings) : settings_(std::move(settings)) {
    app_ = App::current();
    if (!app_) return;
    std::weak_ptr<bool> alive = alive_;
    system_ = app_->addSystem(App::Phase::Tweens, [this, alive] {
        if (!alive.expired()) poll();
    });
}

AdNetwork::~AdNetwork() {
    // Expires the tokens first, so a system entry left behind does nothing.
    alive_.reset();
    // Removed from inside its own poll, the entry stays and no-ops: erasing it would free the
    // function that is running.
    if (app_ && App::current() == app_ && system_ && !polling_) app_->removeSystem(system_);
}

void AdNetwork::after(double seconds, std::function<void()> fn) {
    // Negative delays count as zero. The order number keeps answers due at the same moment in the
    // order they were queued.
    double now = app_ ? app_->time().realtimeSinceStartup : 0;
    timers_.push_back({now + std::max(0.0, seconds), nextOrder_++, std::move(fn)});
}

void AdNetwork::poll() {
    if (timers_.empty()) return;
    const double now = app_->time().realtimeSinceStartup;
    std::vector<Timer> due;
    // Due timers leave the list before any runs, because a callback may call after() and grow
    // timers_. At time 5, timers due at 4 and 5 are taken and one due at 6 stays.
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // This token and the due list are locals, so they remain usable after a callback deletes the
    // network; members, polling_ included, do not.
    std::weak_ptr<bool> alive = alive_;
    polling_ = true;
    for (auto& t : due) {
        t.fn();
        if (alive.expired()) return;  // an answer replaced this network
    }
    polling_ = false;
}

AdOverlay* AdNetwork::openOverlay(const std::string& kind, bool rewarded, std::function<void()> onReward,
                                  std::function<void()> onClose) {
    AdOverlay::Options o;
    o.network = networkName();
    o.kind = kind;
    o.rewarded = rewarded;
    o.countdown = settings_.countdown;
    o.closedEarly = settings_.closedEarly;
    o.autoClose = settings_.autoClose;
    o.onReward = std::move(onReward);
    o.onClose = std::move(onClose);
    o.volume = soundVolume();
    AdOverlay* overlay = AdOverlay::open(std::move(o));
    overlay_ = overlay;
    Log::info(std::string(networkName()) + ": showing " + kind);
    return overlay;
}

}  // namespace engine
