#pragma once
#include <deque>

#include "engine/core/Engine.h"

// Free and in-use lists of scene objects that a round reuses (boxes, score texts, touch effects).
// The pool never creates objects: when get() answers none the user instantiates and add()s one.
// Objects destroyed elsewhere may linger as dead handles; get() skips them.
class RecyclePool {
public:
    using Handle = engine::Ref<engine::GameObject>;

    std::deque<Handle> freeList;  // oldest release first
    std::deque<Handle> usedList;

    // The oldest free live object, now active and in use; nullptr when none is free.
    engine::GameObject* get();
    void add(engine::GameObject* object);
    // Leaves the active state alone.
    void release(engine::GameObject* object);
    void release(engine::GameObject* object, bool active);
    void releaseAll();
    // Destroys every object of both lists (gone by the end of this frame) and empties them.
    void destroyAll();
};
