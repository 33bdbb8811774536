/*
 * Hands out pooled objects oldest first: preallocate and recycle append at the back, and use takes
 * from the front. An object in use is in no list, so its user must recycle it under the same name
 * to have it offered there again.
 */
#include "framework/toast/NamedObjectPool.h"

#include <algorithm>

using namespace engine;

void NamedObjectPool::prune(std::vector<Ref<GameObject>>& list) {
    // An object whose destruction was requested counts as dead, even while its reference still
    // resolves.
    std::erase_if(list, [](const Ref<GameObject>& g) { return !g || g->isDestroyRequested(); });
}

void NamedObjectPool::preallocate(const std::string& name, int count, const Factory& factory) {
    auto& list = pools_[name];
    for (int i = 0; i < count && factory; ++i) {
        GameObject* g = factory();
        if (!g) break;
        g->setActive(false);
        list.push_back(g);
    }
}

GameObject* NamedObjectPool::use(const std::string& name, const Factory& factory) {
    auto& list = pools_[name];
    prune(list);
    if (!list.empty()) {
        GameObject* g = list.front().get();
        list.erase(list.begin());
        return g;
    }
    return factory ? factory() : nullptr;
}

void NamedObjectPool::recycle(GameObject* object, const std::string& name) {
    if (!object) return;
    auto& list = pools_[name];
    // A second recycle must not list the object twice, or two callers would be given the same one.
    if (std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& g) { return g.get() == object; })) return;
    object->setActive(false);
    list.push_back(object);
}

int NamedObjectPool::available(const std::string& name) {
    auto& list = pools_[name];
    prune(list);
    return static_cast<int>(list.size());
}
