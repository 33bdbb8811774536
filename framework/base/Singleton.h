#pragma once
#include <mutex>
#include <string>

#include "engine/core/Engine.h"

// A lazily created, process-wide component of type T (T derives from Singleton<T>). Reading
// Instance finds the component in the open scenes or creates one on a persistent object.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance();

    // True while the application shuts down (or when none runs): no instance is found or made
    // then. A destroyed component alone never sets it, so a singleton that lived with a scene is
    // found or made again after that scene is gone.
    static bool quitting() {
        engine::App* app = engine::App::current();
        return !app || app->isQuitting();
    }

protected:
    // Runs only right after Instance created the object itself.
    virtual void OnAutoCreated() {}

    // The latest created component wins. A derived class that declares its own awake replaces
    // this, and then only Instance sets the instance.
    void awake() override { state().instance = static_cast<T*>(this); }
    void onDestroy() override {
        if (state().instance.get() == static_cast<T*>(this)) state().instance.reset();
    }

private:
    struct State {
        engine::Ref<T> instance;
        // Recursive: the hook or the creation step may read Instance again.
        std::recursive_mutex creationLock;
    };
    static State& state() {
        static State s;
        return s;
    }
};

template <class T>
T* Singleton<T>::Instance() {
    using engine::Log;
    const std::string& name = engine::typeName<T>();
    if (quitting()) {
        Log::warning("[Singleton] Instance '" + name +
                     "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.creationLock);
    if (s.instance) return s.instance.get();

    auto& world = engine::App::get().world();
    s.instance = world.template findObjectOfType<T>();
    if (world.template findObjectsOfType<T>().size() > 1) {
        Log::error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
        return s.instance.get();
    }
    if (!s.instance) {
        engine::GameObject* go = engine::GameObject::create("(singleton) " + name);
        T* created = go->addComponent<T>();
        s.instance = created;
        // Through the base: derived classes may keep their hook protected.
        static_cast<Singleton<T>*>(created)->OnAutoCreated();
        engine::dontDestroyOnLoad(go);
        Log::info("[Singleton] An instance of " + name + " is needed in the scene, so '" + go->toString() +
                  "' was created with DontDestroyOnLoad.");
        return s.instance.get();
    }
    Log::info("[Singleton] Using instance already created: " + s.instance->gameObject()->name());
    engine::dontDestroyOnLoad(s.instance->gameObject());
    return s.instance.get();
}
