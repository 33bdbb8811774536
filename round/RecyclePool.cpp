/*
 * Moves handles of scene objects between a queue of free ones and a list of those in use. A
 * released object joins the back of the queue and get() takes from the front, passing over dead
 * handles on the way. The calling code brings in new objects through add().
 */
#include "round/RecyclePool.h"

#include <algorithm>

namespace {
// A handle whose object is gone, or is going at the end of this frame.
bool isDead(const RecyclePool::Handle& h) { return !h || h->isDestroyRequested(); }
}  // namespace

engine::GameObject* RecyclePool::get() {
    while (!freeList.empty()) {
        Handle h = std::move(freeList.front());
        freeList.pop_front();
        if (isDead(h)) continue;
        usedList.push_back(h);
        h->setActive(true);
        return h.get();
    }
    return nullptr;
}

void RecyclePool::add(engine::GameObject* object) {
    if (!object) return;
    usedList.emplace_back(object);
}

void RecyclePool::release(engine::GameObject* object) {
    if (!object) return;
    auto it = std::find_if(usedList.begin(), usedList.end(), [object](const Handle& h) { return h.get() == object; });
    // An object not found in use is queued as free all the same, so release() can also take in one
    // the pool has not seen.
    if (it != usedList.end()) usedList.erase(it);
    freeList.emplace_back(object);
}

void RecyclePool::release(engine::GameObject* object, bool active) {
    if (!object) return;
    object->setActive(active);
    release(object);
}

void RecyclePool::releaseAll() {
    for (auto& h : usedList) {
        if (isDead(h)) continue;
        h->setActive(false);
        freeList.push_back(h);
    }
    usedList.clear();
}

void RecyclePool::destroyAll() {
    for (auto& h : usedList)
        if (!isDead(h)) engine::destroy(h.get());
    for (auto& h : freeList)
        if (!isDead(h)) engine::destroy(h.get());
    usedList.clear();
    freeList.clear();
}
