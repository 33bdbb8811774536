#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"

// Free and in-use lists of scene objects that a round reuses (boxes, score texts, touch effects).
// The pool never creates objects: when get() answers none the user instantiates and add()s one.
// Objects destroyed elsewhere may linger as dead handles; get() skips them.
class RecyclePool {
public:
    using Handle = engine::Ref<engine::GameObject>;

    // First in, first out over one vector: taking from the front only moves a cursor, so a round
    // that takes and gives back objects every frame reuses the same storage.
    class HandleQueue {
    public:
        bool empty() const { return head_ == items_.size(); }
        size_t size() const { return items_.size() - head_; }
        const Handle& operator[](size_t i) const { return items_[head_ + i]; }
        Handle& front() { return items_[head_]; }
        void pop_front() {
            items_[head_++].reset();
            if (head_ == items_.size()) clear();
        }
        void push_back(const Handle& h) {
            makeRoom();
            items_.push_back(h);
        }
        void emplace_back(engine::GameObject* o) {
            makeRoom();
            items_.emplace_back(o);
        }
        void clear() {
            items_.clear();
            head_ = 0;
        }
        auto begin() { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
        auto end() { return items_.end(); }
        auto begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
        auto end() const { return items_.end(); }

    private:
        // Slides the live part down before the vector would grow.
        void makeRoom() {
            if (head_ == 0 || items_.size() < items_.capacity()) return;
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        std::vector<Handle> items_;
        size_t head_ = 0;
    };

    HandleQueue freeList;  // oldest release first
    std::vector<Handle> usedList;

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
