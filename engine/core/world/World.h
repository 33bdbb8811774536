#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world/Object.h"

namespace engine {

class GameObject;
class Component;

// Owns every GameObject, in creation order, and runs their lifecycle each frame.
class World {
public:
    static constexpr int kPersistentScene = -1;

    World();
    ~World();

    // Takes ownership of a freshly made object and puts it in the active scene.
    static GameObject* adopt(GameObject* go);

    void requestDestroy(Object* object, double dueTime);
    void flushDestroys(double now);
    // Destroys every root object of a scene at once (scene unload).
    void destroyScene(int sceneId);
    void destroyAll();

    void runStarts();
    void updateAll();
    void lateUpdateAll();
    void quitAll();
    void applicationPauseAll(bool paused);
    void queueStart(Component* c);
    // A component not yet started became active and enabled: the waiting starts are looked at
    // again. Until then they cost nothing per frame.
    void markStartsDue() { startsDue_ = true; }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* find(const std::string& name) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Moves on whenever an object or a component is added to or removed from any world (or a world
    // comes or goes): a list gathered from the world holds while it stays the same.
    static uint64_t structureVersion() { return structureVersion_; }

    int activeSceneId() const { return activeSceneId_; }
    void setActiveScene(int id) { activeSceneId_ = id; }

private:
    friend class GameObject;
    static void structureChanged() { ++structureVersion_; }
    static inline uint64_t structureVersion_ = 0;
    void runBehaviours(void (Component::*phase)());
    std::vector<Ref<Component>> startScratch_;
    bool runningStarts_ = false;
    bool startsDue_ = false;
    void destroyNow(std::vector<GameObject*> roots);
    void destroyComponentNow(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    struct Pending {
        Ref<Object> target;
        double due;
    };
    std::vector<Pending> pendingDestroys_;
    std::vector<Ref<Component>> pendingStarts_;
    int activeSceneId_ = 1;
};

}  // namespace engine

#include "engine/core/world/GameObject.h"

namespace engine {

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (auto& go : objects_) {
        if (go->isDestroyRequested()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* t = go->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
        if (go->isDestroyRequested()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        go->template forEachComponent<T>([&](T* t) { out.push_back(t); });
    }
    return out;
}

}  // namespace engine
