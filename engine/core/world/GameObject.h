#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/world/Object.h"

namespace engine {

class Component;
class Transform;
class World;

class GameObject : public Object {
public:
    // A new root object in the active scene, with a plain Transform.
    static GameObject* create(const std::string& name = "GameObject");
    // The same with a transform of the given kind (a RectTransform for UI objects).
    template <class TransformT>
    static GameObject* createWith(const std::string& name);

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    // Calls fn(T*) for each live component that is a T, in order, with no list made.
    template <class T, class F>
    void forEachComponent(F&& fn) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Scene id of this object's root (persistent objects answer World::kPersistentScene).
    int sceneId() const;

    std::string tag;
    int layer = 0;

    std::string toString() const override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void dontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);
    Component* attach(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive);
    // Hierarchy walks for the templates above, so they need no complete Transform.
    int childObjectCount() const;
    GameObject* childObject(int index) const;
    GameObject* parentObject() const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneId_ = 0;
};

// dynamic_cast<T*>(c), remembered per concrete class: the answer and the pointer's shift depend
// on nothing but the most-derived type, while the cast walks the class tree comparing type names,
// and the UI walk asks it of every component every frame.
template <class T>
T* componentCast(Component* c);
template <class T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

// Deferred destroy of an object or a component (at the end of the frame).
void destroy(Object* object, float delay = 0.f);
inline void destroy(GameObject* object, float delay = 0.f) { destroy(static_cast<Object*>(object), delay); }
// Keeps a root object (and its children) alive across scene loads.
void dontDestroyOnLoad(GameObject* object);
// Copies an object made from a registered template is done by the resources layer; this copies
// nothing but is here for symmetry with the engine the game expects.

}  // namespace engine

#include "engine/core/world/Component.h"
#include "engine/core/world/Transform.h"
#include "engine/core/world/World.h"

namespace engine {

template <class TransformT>
GameObject* GameObject::createWith(const std::string& name) {
    GameObject* go = new GameObject(name);
    auto t = std::make_unique<TransformT>();
    go->transform_ = t.get();
    go->attach(std::move(t));
    return World::adopt(go);
}

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        // A few classes per kind asked for: a small table, a class that collides is cast again.
        constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        struct Slot {
            const std::type_info* type;
            std::ptrdiff_t shift;
        };
        thread_local Slot slots[32];
        const std::type_info* type = &typeid(*c);
        Slot& s = slots[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 59];
        if (s.type != type) {
            T* t = dynamic_cast<T*>(c);
            s = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
        }
        return s.shift == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.shift);
    }
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T, class F>
void GameObject::forEachComponent(F&& fn) const {
    // By index: fn may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i].get(); !c->destroyRequested_)
            if (auto* t = componentCast<T>(c)) fn(t);
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    forEachComponent<T>([&](T* t) { out.push_back(t); });
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (int i = 0, n = childObjectCount(); i < n; ++i)
        if (auto* t = childObject(i)->template getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    forEachComponent<T>([&](T* t) { out.push_back(t); });
    for (int i = 0, n = childObjectCount(); i < n; ++i)
        for (auto* t : childObject(i)->template getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (auto* c = g->template getComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
