#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The only door from worker threads into game code: workers post, the frame loop drains.
class MainThreadQueue {
public:
    void post(std::function<void()> fn);
    // Runs everything posted so far (not what those calls post in turn). Returns the count.
    int drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

}  // namespace engine
