#pragma once
// Counts heap allocations so a benchmark can report them next to its time. Replaces the global
// operator new: include it in one file of each benchmark program only.
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <utility>
#include <vector>

static std::atomic<long> gAllocations{0};

// BALLAD_ALLOC_SITES=1 keeps the callers of the last allocations made in measured frames and
// prints the most frequent ones, to find what still allocates per frame.
namespace {
constexpr int kSiteDepth = 6;
constexpr int kMaxSamples = 4096;
void* gSamples[kMaxSamples][kSiteDepth];
std::atomic<int> gSampleCount{0};
std::atomic<bool> gSampling{false};
thread_local bool tInNew = false;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (gSampling.load(std::memory_order_relaxed) && !tInNew) {
        // A ring: the last allocations are kept, not the first frames' warm-up.
        const int slot = gSampleCount.fetch_add(1) % kMaxSamples;
        tInNew = true;
        void* frames[kSiteDepth + 1] = {};
        const int got = backtrace(frames, kSiteDepth + 1);
        for (int i = 0; i < kSiteDepth; ++i) gSamples[slot][i] = i + 1 < got ? frames[i + 1] : nullptr;
        tInNew = false;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

[[maybe_unused]] bool sitesWanted() {
    const char* v = std::getenv("BALLAD_ALLOC_SITES");
    return v && *v && *v != '0';
}

[[maybe_unused]] void printSites(const char* title) {
    gSampling = false;
    const int n = std::min(gSampleCount.load(), kMaxSamples);
    if (!n) return;
    std::map<std::vector<void*>, int> counts;
    for (int i = 0; i < n; ++i) ++counts[std::vector<void*>(gSamples[i], gSamples[i] + kSiteDepth)];
    std::vector<std::pair<int, std::vector<void*>>> top;
    for (auto& [k, v] : counts) top.push_back({v, k});
    std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "allocation sites (%s), %d samples:\n", title, n);
    for (size_t i = 0; i < std::min<size_t>(top.size(), 12); ++i) {
        std::fprintf(stderr, "  %d x\n", top[i].first);
        std::fflush(stderr);
        backtrace_symbols_fd(top[i].second.data(), kSiteDepth, 2);
    }
    gSampleCount.store(0);
}

}  // namespace
