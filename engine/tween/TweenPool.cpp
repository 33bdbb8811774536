#include "engine/tween/TweenPool.h"

#include <cstdlib>

namespace engine::tweenpool {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 16;     // up to 1 KiB; larger blocks go straight to the heap
constexpr std::size_t kKeepPerClass = 512;  // beyond this a freed block goes back to the heap

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    bool alive = true;  // a tween freed during the thread's exit goes straight to the heap
    ~Lists() {
        alive = false;
        for (FreeBlock*& h : head)
            while (h) {
                FreeBlock* next = h->next;
                ::operator delete(h);
                h = next;
            }
    }
};

thread_local Lists tLists;

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

}  // namespace

void* take(std::size_t bytes) {
    const std::size_t c = classOf(bytes ? bytes : 1);
    if (c >= kClasses || !tLists.alive) return ::operator new(bytes);
    if (FreeBlock* b = tLists.head[c]) {
        tLists.head[c] = b->next;
        --tLists.count[c];
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void give(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t c = classOf(bytes ? bytes : 1);
    if (c >= kClasses || !tLists.alive || tLists.count[c] >= kKeepPerClass) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = tLists.head[c];
    tLists.head[c] = b;
    ++tLists.count[c];
}

}  // namespace engine::tweenpool
