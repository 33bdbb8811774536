/*
 * Simulates a video ad network organised by placement id, where each placement is loading, ready
 * or neither. initialize loads the known placements, load settles each one after the delay, and
 * show spends a ready placement on an overlay, reports the result through onFinish and loads the
 * next video.
 */
#include "engine/services/VideoAdNetwork.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

VideoAdNetwork::VideoAdNetwork(AdSettings s) : AdNetwork(std::move(s)) {
    // Should both settings name the same id, the second line wins and the placement is not
    // rewarded.
    placements_[settings().rewardedPlacementId].rewarded = true;
    placements_[settings().defaultPlacementId].rewarded = false;
}

void VideoAdNetwork::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    for (auto& [id, p] : placements_) load(id);
}

void VideoAdNetwork::load(const std::string& placementId) {
    Placement& p = placements_[placementId];
    // One load at a time and one ad held: asking again while loading or ready does nothing.
    if (p.loading || p.ready) return;
    p.loading = true;
    const AdFill fill = networkSettings().fillFor(p.rewarded);
    after(networkSettings().loadDelay, [this, placementId, fill] {
        // Looked up again by id, so the delayed callback does not depend on a reference taken
        // before the wait.
        Placement& q = placements_[placementId];
        q.loading = false;
        if (fill == AdFill::Fill) {
            q.ready = true;
            onReady.raise(placementId);
        } else if (fill == AdFill::Fail) {
            onError.raise("Network error loading " + placementId);
        }
        // No fill: the placement just stays not ready.
    });
}

bool VideoAdNetwork::isReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return initialized_ && it != placements_.end() && it->second.ready;
}

// Defers the result so that onFinish listeners are not run from inside show().
void VideoAdNetwork::finishLater(const std::string& placementId, ShowResult result) {
    after(0, [this, placementId, result] { onFinish.raise(placementId, result); });
}

void VideoAdNetwork::show(const std::string& placementId) {
    auto it = placements_.find(placementId);
    // isReady also proves that it is not end(), which makes the dereference below valid.
    if (!isReady(placementId) || isShowing()) {
        Log::warning(std::string(networkName()) + ": placement \"" + placementId + "\" is not ready");
        finishLater(placementId, ShowResult::Failed);
        return;
    }
    Placement& p = it->second;
    p.ready = false;
    if (networkSettings().failShow) {
        finishLater(placementId, ShowResult::Failed);
        load(placementId);
        return;
    }
    // Shared by both overlay callbacks: closing reports Finished if the watched mark was reached
    // first, otherwise Skipped.
    auto rewardSeen = std::make_shared<bool>(false);
    // A plain video counts as watched at the same mark a rewarded one pays out.
    auto onWatched = [rewardSeen] { *rewardSeen = true; };
    std::weak_ptr<bool> alive = aliveToken();
    auto onClose = [this, alive, placementId, rewardSeen] {
        // The overlay may close after the network has gone; the token is tested before this is
        // touched.
        if (alive.expired()) return;
        onFinish.raise(placementId, *rewardSeen ? ShowResult::Finished : ShowResult::Skipped);
        // Asked for after the listeners have run, so during onFinish the placement is not ready
        // unless a listener loaded it.
        load(placementId);
    };
    openOverlay(p.rewarded ? "rewarded video" : "video", true, onWatched, onClose);
    onStart.raise(placementId);
}

VideoAdNetwork& VideoAdNetwork::current() {
    App& app = App::get();
    if (auto* n = app.service<VideoAdNetwork>()) return *n;
    auto made = std::make_shared<VideoAdNetwork>(AdSettings::load());
    app.setService(made);
    return *made;
}

}  // namespace engine
