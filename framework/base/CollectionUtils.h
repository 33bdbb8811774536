#pragma once
#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"

class CollectionUtils {
public:
    // The generator used when a caller passes none: the running application's seeded one, so
    // runs repeat; without an application, one made on first use with a fixed seed.
    static std::mt19937& sharedRandom();

    template <std::ranges::range C>
    static bool IsNullOrEmpty(const C* list) {
        return !list || std::ranges::empty(*list);
    }
    template <std::ranges::range C>
    static bool IsNullOrEmpty(const C& list) {
        return std::ranges::empty(list);
    }
    static bool IsNullOrEmpty(std::nullptr_t) { return true; }

    // A uniform integer in [0, n) straight from the generator's raw draws (rejecting the uneven
    // tail), so the same draws give the same picks on every standard library.
    template <class Rng>
    static size_t uniformIndex(Rng& rng, size_t n);

    // Fisher-Yates in place; a null generator means sharedRandom.
    template <class T, class Rng = std::mt19937>
    static void Shuffle(std::vector<T>& list, Rng* rng = nullptr);

    // An element at a uniform random index. An empty sequence has nothing to pick: the answer
    // is a default value, with a log line.
    template <std::ranges::sized_range C, class Rng = std::mt19937>
    static std::ranges::range_value_t<C> RandomElement(const C& sequence, Rng* rng = nullptr);
};

template <class Rng>
size_t CollectionUtils::uniformIndex(Rng& rng, size_t n) {
    if (n <= 1) return 0;
    using U = std::uint64_t;
    const U span = static_cast<U>(Rng::max() - Rng::min());  // draws are 0..span
    const U count = static_cast<U>(n);
    if (span < count - 1) {
        // A generator narrower than the range: fall back to the standard mapping.
        return static_cast<size_t>(std::uniform_int_distribution<U>(0, count - 1)(rng));
    }
    const U limit = span - ((span % count) + 1) % count;
    U v;
    do {
        v = static_cast<U>(rng() - Rng::min());
    } while (v > limit);
    return static_cast<size_t>(v % count);
}

template <class T, class Rng>
void CollectionUtils::Shuffle(std::vector<T>& list, Rng* rng) {
    if constexpr (std::is_same_v<Rng, std::mt19937>) {
        if (!rng) rng = &sharedRandom();
    } else {
        if (!rng) {
            Shuffle<T, std::mt19937>(list, nullptr);
            return;
        }
    }
    size_t n = list.size();
    while (n > 1) {
        size_t k = uniformIndex(*rng, n);
        --n;
        using std::swap;
        swap(list[k], list[n]);
    }
}

template <std::ranges::sized_range C, class Rng>
std::ranges::range_value_t<C> CollectionUtils::RandomElement(const C& sequence, Rng* rng) {
    using V = std::ranges::range_value_t<C>;
    const size_t n = static_cast<size_t>(std::ranges::size(sequence));
    if (n == 0) {
        engine::Log::warning("CollectionUtils.RandomElement: empty sequence, answering a default value");
        return V{};
    }
    size_t k;
    if constexpr (std::is_same_v<Rng, std::mt19937>) {
        k = uniformIndex(rng ? *rng : sharedRandom(), n);
    } else {
        k = rng ? uniformIndex(*rng, n) : uniformIndex(sharedRandom(), n);
    }
    auto it = std::ranges::begin(sequence);
    std::advance(it, static_cast<std::ranges::range_difference_t<C>>(k));
    return *it;
}
