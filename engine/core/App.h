#pragma once
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/world/SceneManager.h"
#include "engine/core/world/World.h"

namespace engine {

struct AppConfig {
    double fixedStep = 1.0 / 60.0;
    uint64_t seed = 1;
    bool headless = true;
};

// The frame loop. One App is current at a time; game code reaches it through App::get().
// A frame: pending scene load, main-thread queue, input, starts, update, routines, tweens,
// lateUpdate, animators, audio, render, end-of-frame routines, deferred destroys.
class App {
public:
    enum class Phase { Input, Tweens, Animators, Audio, Render, EndOfFrame };

    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* current();
    static App& get();

    void step(double unscaledDt);
    void step() { step(config_.fixedStep); }
    // Steps fixed frames until `seconds` more of real (virtual) time have passed.
    void runFor(double seconds);
    void runFrames(int frames);
    // Steps until the condition holds or maxSeconds pass; answers whether it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    void quit();
    bool quitRequested() const { return quitRequested_; }
    // The backend reports focus loss or minimising (true) and the return (false); components hear
    // of each change once, through onApplicationPause.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    bool isQuitting() const { return quitting_; }

    const AppConfig& config() const { return config_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    TimeState& time() { return time_; }
    std::shared_ptr<MainThreadQueue> mainQueue() { return mainQueue_; }
    std::mt19937& random() { return random_; }

    int addSystem(Phase phase, std::function<void()> fn);
    void removeSystem(int token);

    // Engine services (prefs, resources, analytics...) by type.
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void setService(std::shared_ptr<T> s) {
        services_[std::type_index(typeid(T))] = std::shared_ptr<void>(s, s.get());
    }
    template <class T>
    void removeService() {
        services_.erase(std::type_index(typeid(T)));
    }

    Signal<> onQuit;

private:
    void runPhase(Phase phase);

    AppConfig config_;
    TimeState time_;
    RoutineScheduler routines_;
    World world_;
    SceneManager scenes_;
    std::shared_ptr<MainThreadQueue> mainQueue_ = std::make_shared<MainThreadQueue>();
    std::mt19937 random_;
    struct System {
        int token;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    int nextSystem_ = 1;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool applicationPaused_ = false;
    App* previous_ = nullptr;
};

}  // namespace engine
