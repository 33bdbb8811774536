#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/world/Object.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a GameObject. Lifecycle: awake() when added to an active object (or on
// its first activation), onEnable()/onDisable() with the active state, start() before the first
// update(), update(), lateUpdate(), onDestroy().
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Timed routines run while the object is active; they stop when it is deactivated or
    // destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Calls fn after delay seconds of scaled time (repeating every `repeat` s when > 0).
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float repeat, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    std::string toString() const override;

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    // The application lost focus or was minimised (true), or came back (false); active, enabled
    // components only, once per change.
    virtual void onApplicationPause(bool) {}
    // False for components that never take part in update/lateUpdate (transforms).
    virtual bool isBehaviour() const { return true; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool destroyed_ = false;      // onDestroy ran
};

}  // namespace engine

#include "engine/core/world/GameObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
    return gameObject_ ? gameObject_->template getComponent<T>() : nullptr;
}
}  // namespace engine
