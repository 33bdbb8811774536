#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/InlineFunction.h"
#include "engine/tween/TweenHelpers.h"

using namespace engine;

namespace {

constexpr double kStep = 0.125;

// Callbacks of every size class keep their own captures through copies and moves; the big one
// goes to the heap, the small ones stay inside.
TEST(InlineFunctionTest, CopiesAndMovesKeepEachCallablesOwnState) {
    auto counter = std::make_shared<int>(0);
    std::array<char, 200> big{};
    big[199] = 7;
    struct Case {
        const char* name;
        InlineFunction<int(int)> fn;
        int arg, expected;
    };
    Case cases[] = {
        {"plain", [](int v) { return v + 1; }, 1, 2},
        {"handle", [counter](int v) { return *counter += v; }, 3, 3},
        {"two handles", [counter, copy = counter](int v) { return *counter + *copy + v; }, 1, 7},
        {"heap", [big](int v) { return big[199] + v; }, 1, 8},
        {"std::function", std::function<int(int)>([](int v) { return v * 2; }), 4, 8},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        InlineFunction<int(int)> copy = c.fn;
        InlineFunction<int(int)> moved = std::move(c.fn);
        EXPECT_FALSE(c.fn);
        EXPECT_EQ(copy(c.arg), c.expected);
        if (std::string(c.name) == "handle") *counter = 0;  // the captures are shared pointers
        EXPECT_EQ(moved(c.arg), c.expected);
        copy = nullptr;
        EXPECT_FALSE(copy);
        EXPECT_TRUE(moved);
    }
    // Captured handles are released with the last callable.
    EXPECT_EQ(counter.use_count(), 1);
    // An empty std::function makes an empty callback, as std::function itself would.
    InlineFunction<void()> none = std::function<void()>();
    EXPECT_FALSE(none);
    EXPECT_THROW(none(), std::bad_function_call);
}

struct PoolTest : ::testing::Test {
    App app{AppConfig{kStep}};
};

// A tween made after another was killed reuses its memory; it must answer to its own target
// and callbacks only, not to what the killed one was told.
TEST_F(PoolTest, ATweenMadeAfterAKillObeysItsOwnTarget) {
    GameObject* first = GameObject::create("first");
    GameObject* second = GameObject::create("second");
    Transform* a = first->transform();
    Transform* b = second->transform();
    int firstCompletes = 0, secondCompletes = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        a->setLocalPosition({0, 0, 0});
        b->setLocalPosition({0, 0, 0});
        doLocalMoveX(a, 8.f, 1.f)->onComplete([&] { ++firstCompletes; });
        app.runFrames(2);
        EXPECT_EQ(doKill(TweenId(static_cast<const Object*>(a))), 1);
        doLocalMoveX(b, 4.f, 0.5f)->setEase(Ease::Linear).onComplete([&] { ++secondCompletes; });
        // The old target's name no longer reaches anything.
        EXPECT_EQ(doKill(TweenId(static_cast<const Object*>(a))), 0);
        app.runFrames(2);
        EXPECT_FLOAT_EQ(b->localPosition().x, 2.f);
        app.runFrames(3);
        EXPECT_FLOAT_EQ(b->localPosition().x, 4.f);
    }
    EXPECT_EQ(firstCompletes, 0);
    EXPECT_EQ(secondCompletes, 3);
    // Destroying the first object leaves a running tween of the second alone.
    doLocalMoveX(b, 0.f, 0.5f)->setEase(Ease::Linear);
    destroy(first);
    app.runFrames(5);
    EXPECT_FLOAT_EQ(b->localPosition().x, 0.f);
    EXPECT_EQ(Tweens::current()->activeCount(), 0);
}

// A sequence of callbacks with large captures, made and finished many times over, calls each
// capture of its own time.
TEST_F(PoolTest, SequencesMadeOverAndOverCallTheirOwnCaptures) {
    std::string log;
    for (int i = 0; i < 4; ++i) {
        auto tag = std::make_shared<std::string>(std::string(1, static_cast<char>('a' + i)));
        std::array<int, 20> padding{};  // larger than the inline room
        padding[0] = i;
        makeSequence()
            ->appendInterval(0.125f)
            .appendCallback([tag, padding, &log] { log += *tag + std::to_string(padding[0]); })
            .appendInterval(0.125f)
            .appendCallback([tag, &log] { log += *tag; });
        app.runFrames(3);
    }
    EXPECT_EQ(log, "a0ab1bc2cd3d");
}

}  // namespace
