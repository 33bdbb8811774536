/*
 * Checks the shuffle, random pick, emptiness, guarded invoke and debug log helpers, mostly against
 * results worked out by hand. The random helpers accept an optional generator: a ScriptedRandom
 * gives them raw draws, which they reduce to an index by remainder. Without one, Shuffle depends
 * on the seed of the live App, so an App has to exist before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/base/CollectionUtils.h"
#include "framework/base/CommonUtils.h"
#include "framework/base/CustomDebug.h"

using namespace engine;

namespace {

// Hands out the listed raw draws, so picks can be worked out by hand.
struct ScriptedRandom {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    std::vector<result_type> draws;
    size_t used = 0;
    // Past the end of the list this returns 0 and leaves used alone, so used counts scripted
    // draws, not calls.
    result_type operator()() { return used < draws.size() ? draws[used++] : 0; }
};

}  // namespace

TEST(CollectionUtils, ShuffleUnderScriptedDraws) {
    struct Case {
        std::vector<std::string> list;
        std::vector<std::uint32_t> draws;
        std::vector<std::string> want;
        size_t drawsUsed;
    };
    // Swaps run from the last place down to the second, with index draw % (i + 1), so n items take
    // n - 1 draws. Draws 0, 0, 0 turn a b c d into d b c a, c b d a, then b c d a.
    const Case cases[] = {
        {{}, {}, {}, 0},
        {{"a"}, {}, {"a"}, 0},
        {{"a", "b", "c", "d"}, {3, 2, 1}, {"a", "b", "c", "d"}, 3},  // each swap with itself
        {{"a", "b", "c", "d"}, {0, 0, 0}, {"b", "c", "d", "a"}, 3},
        {{"a", "b", "c", "d"}, {5, 4, 9}, {"a", "c", "d", "b"}, 3},  // 5%4=1, 4%3=1, 9%2=1
    };
    for (const Case& c : cases) {
        auto list = c.list;
        ScriptedRandom rng{c.draws};
        CollectionUtils::Shuffle(list, &rng);
        EXPECT_EQ(list, c.want);
        EXPECT_EQ(rng.used, c.drawsUsed);
    }
}

TEST(CollectionUtils, DefaultGeneratorIsTheAppsSeededOne) {
    // The App lives only for one call, so the second run starts from the seed again and not from
    // where the first run stopped.
    auto shuffled = [](uint64_t seed) {
        App app(AppConfig{1.0 / 60.0, seed, true});
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
        CollectionUtils::Shuffle(v);
        return v;
    };
    auto a = shuffled(7), b = shuffled(7);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that no element was lost or doubled.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CollectionUtils, RandomElementPicksByDrawAndEmptyGivesDefaultWithLog) {
    ScriptedRandom rng{{2, 4}};
    std::vector<int> v{10, 20, 30};
    // 2 % 3 picks index 2, then 4 % 3 picks index 1.
    EXPECT_EQ(CollectionUtils::RandomElement(v, &rng), 30);
    EXPECT_EQ(CollectionUtils::RandomElement(v, &rng), 20);

    LogCapture logs;
    App app;
    EXPECT_EQ(CollectionUtils::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(CollectionUtils::RandomElement(std::vector<std::string>{}, &rng), "");
    EXPECT_EQ(logs.count("RandomElement: empty sequence"), 2);
    EXPECT_EQ(rng.used, 2u);  // nothing drawn for an empty sequence
}

TEST(CollectionUtils, IsNullOrEmpty) {
    std::vector<int> empty, one{1};
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(none));
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionUtils::IsNullOrEmpty(&one));
    EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(empty));
    EXPECT_FALSE(CollectionUtils::IsNullOrEmpty(std::string("x")));
}

TEST(CommonUtils, InvokeSafeRunsOnlyAnAction) {
    int ran = 0;
    // Calling an empty std::function throws std::bad_function_call, so it has to be tested before
    // the call.
    CommonUtils::InvokeSafe(std::function<void()>{});
    CommonUtils::InvokeSafe([&] { ++ran; });
    std::function<void(int)> add = [&](int n) { ran += n; };
    CommonUtils::InvokeSafe(add, 5);
    CommonUtils::InvokeSafe(std::function<void(int)>{}, 5);
    // 1 from the plain lambda and 5 from add; the empty ones give nothing.
    EXPECT_EQ(ran, 6);
}

TEST(CustomDebug, LogAppendsTheTag) {
    LogCapture logs;
    CustomDebug::Log(std::string("Load image:") + CustomDebug::boolText(true));
    auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Load image:True WexoDebug ");
}
