/*
 * Hands closures from worker threads to the thread that calls drain(), with one mutex guarding the
 * list.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

int MainThreadQueue::drain() {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock and running outside it lets a task call post() without deadlock;
        // what it posts waits for the next drain.
        items.swap(items_);
    }
    for (auto& fn : items) {
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread task threw: ") + e.what());
        } catch (...) {
            Log::error("main-thread task threw");
        }
    }
    return static_cast<int>(items.size());
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace engine
