/*
 * Switches between scenes built by registered functions. load records a name in pending_ and
 * applyPending later does the switch; loadAsync returns an operation that tickAsync counts down
 * and then sends through the same path. The frame loop must call both hooks, or nothing loads.
 */
#include "engine/core/world/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/world/World.h"

namespace engine {

void SceneManager::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::exists(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::load(const std::string& name) {
    if (!exists(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    pending_ = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    if (!exists(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return op;  // never completes, as a failed load does
    }
    op->framesLeft = asyncFrames;
    async_ = op;
    return op;
}

void SceneManager::tickAsync() {
    if (!async_) return;
    auto op = async_;
    if (op->framesLeft > 0) {
        --op->framesLeft;
        int total = asyncFrames > 0 ? asyncFrames : 1;
        // With asyncFrames at 3, progress reads 0.3, 0.6 and 0.9 over three ticks; the switch
        // comes on the fourth.
        op->progress = 0.9f * static_cast<float>(total - op->framesLeft) / static_cast<float>(total);
        return;
    }
    op->progress = 0.9f;
    if (!op->allowSceneActivation) return;
    // Cleared before the switch, so a builder may begin another asynchronous load without losing
    // it.
    async_.reset();
    pending_ = op->scene;
    applyPending();
    op->progress = 1.f;
    op->isDone = true;
    op->completed.raise();
}

void SceneManager::applyPending() {
    if (pending_.empty()) return;
    std::string name;
    // Emptied first, so a load requested by the builder stays queued.
    name.swap(pending_);
    activate(name);
}

void SceneManager::activate(const std::string& name) {
    std::string old = active_;
    world_.destroyScene(world_.activeSceneId());
    if (!old.empty()) sceneUnloaded.raise(old);
    // Objects made by the builder take the active scene id, so it changes before the builder runs.
    world_.setActiveScene(++nextSceneId_);
    active_ = name;
    Log::info("scene: " + name);
    auto it = builders_.find(name);
    if (it != builders_.end() && it->second) it->second();
    sceneLoaded.raise(name);
}

}  // namespace engine
