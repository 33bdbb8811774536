#pragma once
#include "engine/core/Engine.h"

// A lazy singleton component kept across scene loads; a later copy removes its own component
// when it is created. A derived class that declares awake starts it with
// `if (!CheckInstance()) return;`.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    // The instance, found or made; none only when no application runs or it is quitting.
    static T* Instance();

    // True if this component is the instance; otherwise destroys this component (its object
    // stays) and answers false.
    bool CheckInstance();

protected:
    void awake() override { CheckInstance(); }

private:
    static engine::Ref<T>& instance() {
        static engine::Ref<T> r;
        return r;
    }
};

template <class T>
T* SingletonBehaviour<T>::Instance() {
    engine::App* app = engine::App::current();
    if (!app || app->isQuitting()) {
        engine::Log::warning("SingletonBehaviour " + engine::typeName<T>() + ": no running application");
        return nullptr;
    }
    auto& inst = instance();
    if (!inst) {
        inst = app->world().template findObjectOfType<T>();
        if (!inst) {
            engine::GameObject* go = engine::GameObject::create(engine::typeName<T>());
            T* created = go->addComponent<T>();
            // The creation step may already have stored it; either way it is this one.
            inst = created;
        }
        engine::dontDestroyOnLoad(inst->gameObject());
    }
    return inst.get();
}

template <class T>
bool SingletonBehaviour<T>::CheckInstance() {
    if (Instance() == static_cast<T*>(this)) return true;
    engine::destroy(this);
    return false;
}
