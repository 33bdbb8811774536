#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Signal.h"

using engine::Signal;

namespace {

// What handlers do to the signal while it raises, and who is called in that raise and the next.
TEST(SignalRaise, ChangesDuringARaiseTakeEffectAsTheyShould) {
    struct Case {
        const char* name;
        // Runs in handler "a" on the first raise only.
        // Gets the tokens of "a", "b", "c" in order.
        void (*during)(Signal<std::string&>&, const int* tokens, Signal<std::string&>::Token& added);
        const char* firstRaise;
        const char* secondRaise;
        size_t sizeAfter;
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto, auto&) {}, "abc", "abc", 3},
        {"unsubscribe a later one", [](auto& s, auto t, auto&) { s.unsubscribe(t[2]); }, "ab", "ab", 2},
        {"subscribe one", [](auto& s, auto, auto& added) { added = s.subscribe([](std::string& l) { l += "n"; }); },
         "abc", "abcn", 4},
        {"clear", [](auto& s, auto, auto&) { s.clear(); }, "a", "", 0},
        // The running handler leaves and raises again: the nested raise skips it, and the outer
        // one still reaches every handler after it (nothing is swept from under it).
        {"nested raise after leaving",
         [](auto& s, auto t, auto&) {
             s.unsubscribe(t[0]);
             std::string inner;
             s.raise(inner);
         },
         "abc", "bc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<std::string&> s;
        bool first = true;
        int tokens[3] = {};
        Signal<std::string&>::Token added = 0;
        tokens[0] = s.subscribe([&](std::string& l) {
            l += "a";
            if (!first) return;
            first = false;
            c.during(s, tokens, added);
        });
        tokens[1] = s.subscribe([](std::string& l) { l += "b"; });
        tokens[2] = s.subscribe([](std::string& l) { l += "c"; });
        std::string one, two;
        s.raise(one);
        s.raise(two);
        EXPECT_EQ(one, c.firstRaise);
        EXPECT_EQ(two, c.secondRaise);
        EXPECT_EQ(s.size(), c.sizeAfter);
        EXPECT_EQ(s.empty(), c.sizeAfter == 0);
    }
}

// A handler may destroy the signal's owner; the raise finishes without touching freed memory.
TEST(SignalRaise, OwnerDestroyedByAHandler) {
    auto owned = std::make_unique<Signal<>>();
    int calls = 0;
    owned->subscribe([&] {
        ++calls;
        owned.reset();
    });
    owned->subscribe([&] { ++calls; });
    Signal<>* raw = owned.get();
    raw->raise();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, 2);
}

}  // namespace
