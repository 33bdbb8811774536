#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace engine {

class World;

struct AsyncOperation {
    std::string scene;
    float progress = 0;   // 0..0.9 while loading, 1 once done
    bool isDone = false;
    bool allowSceneActivation = true;
    Signal<> completed;
    int framesLeft = 0;
};

// Scenes are built in code by a registered builder. A load takes effect at the next frame
// boundary: every object of the old scene that is not persistent is destroyed, then the builder
// runs in the new scene.
class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(World& world) : world_(world) {}

    void registerScene(const std::string& name, Builder builder);
    bool exists(const std::string& name) const;
    // False (and a log line) for a scene that is not registered.
    bool load(const std::string& name);
    std::shared_ptr<AsyncOperation> loadAsync(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    bool loadPending() const { return !pending_.empty(); }

    // Frames an asynchronous load takes before it can activate.
    int asyncFrames = 3;

    Signal<const std::string&> sceneLoaded;
    Signal<const std::string&> sceneUnloaded;

    // Frame-loop hooks.
    void applyPending();
    void tickAsync();

private:
    void activate(const std::string& name);

    World& world_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<AsyncOperation> async_;
    int nextSceneId_ = 1;
};

}  // namespace engine
