#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

namespace tweenpool {
// Blocks of one size class, kept after a tween is freed for the next tween of that size.
// Per thread, so tests running Apps on several threads share nothing.
void* take(std::size_t bytes);
void give(void* p, std::size_t bytes) noexcept;
}  // namespace tweenpool

// The allocator behind every tween the helpers make: a round makes tweens every beat and
// press, and this hands back the memory of the ones that ended instead of asking the heap.
template <class T>
struct TweenAllocator {
    using value_type = T;
    TweenAllocator() noexcept = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(tweenpool::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { tweenpool::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TweenAllocator<U>&) const noexcept { return true; }
};

// make_shared through the pool.
template <class T, class... A>
std::shared_ptr<T> makePooled(A&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace engine
