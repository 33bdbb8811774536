/*
 * Checks three ways to run code later: Coroutiner, which gives each routine a temporary object;
 * CoroutineFunction, which keeps one object for its calls; and DelayedAction, whose routine runs
 * on a component the caller supplies. Each test builds its own App and moves time by hand with
 * step() and runFor(), so nothing waits on a real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/timing/CoroutineFunction.h"
#include "framework/timing/Coroutiner.h"
#include "framework/timing/DelayedAction.h"

using namespace engine;

namespace {

// Leaves out objects already marked for destruction, which can stay in the world until a later
// step.
int coroutiners(App& app) {
    int n = 0;
    for (auto& go : app.world().objects())
        if (go->name() == "Coroutiner" && !go->isDestroyRequested()) ++n;
    return n;
}

Routine endsAtOnce(int* runs) {
    ++*runs;
    co_return;
}

// The coroutine keeps copies of its parameters while it waits, so the vector is passed by pointer
// and has to outlive the wait.
Routine waitThenMark(double seconds, std::vector<int>* marks, int id) {
    co_await WaitForSeconds{seconds};
    marks->push_back(id);
}

class Host : public engine::Component {};

}  // namespace

TEST(Coroutiner, RoutineEndingAtOnceStillMakesAndRemovesOneObject) {
    App app;
    int runs = 0;
    Coroutiner::StartRoutine(endsAtOnce(&runs));
    EXPECT_EQ(runs, 1);
    // The routine has ended inside StartRoutine, yet its object still counts as live; only the
    // next step removes it.
    EXPECT_EQ(coroutiners(app), 1);
    app.step();
    EXPECT_EQ(coroutiners(app), 0);
}

TEST(Coroutiner, RoutinesRunInParallelOnSeparateObjectsAcrossSceneLoads) {
    App app;
    app.scenes().registerScene("A", [] {});
    app.scenes().registerScene("B", [] {});
    app.scenes().load("A");
    app.step();
    std::vector<int> marks;
    // The longer wait starts first. The order {2, 1} is therefore possible only if the two run
    // side by side.
    Coroutiner::StartRoutine(waitThenMark(1.0, &marks, 1));
    Coroutiner::StartRoutine(waitThenMark(0.5, &marks, 2));
    EXPECT_EQ(coroutiners(app), 2);
    app.scenes().load("B");  // a download survives the scene change
    app.runFor(0.75);
    EXPECT_EQ(marks, std::vector<int>{2});
    EXPECT_EQ(coroutiners(app), 1);
    app.runFor(0.5);
    EXPECT_EQ(marks, (std::vector<int>{2, 1}));
    EXPECT_EQ(coroutiners(app), 0);
}

// However the routine stops, its temporary object must not be left behind.
TEST(Coroutiner, StoppedRoutineRemovesItsObject) {
    enum class Stop { Handle, Deactivate };
    for (Stop how : {Stop::Handle, Stop::Deactivate}) {
        SCOPED_TRACE(static_cast<int>(how));
        App app;
        std::vector<int> marks;
        RoutineHandle h = Coroutiner::StartRoutine(waitThenMark(1.0, &marks, 1));
        ASSERT_TRUE(h.running());
        app.step();
        if (how == Stop::Handle)
            app.routines().stop(h.id());
        else
            app.world().find("Coroutiner")->setActive(false);
        EXPECT_FALSE(h.running());
        app.step();
        // Counts marked objects too, unlike coroutiners(), so the object must really have left the
        // world.
        int left = 0;
        for (auto& go : app.world().objects())
            if (go->name() == "Coroutiner") ++left;
        EXPECT_EQ(left, 0);
        // Runs past the 1 s wait, to show that the stopped routine does not resume.
        app.runFor(1.5);
        EXPECT_TRUE(marks.empty());
    }
}

TEST(CoroutineFunction, PlayAfterTimeWaitsScaledTimeOnOnePersistentObject) {
    App app;
    app.scenes().registerScene("A", [] {});
    app.scenes().load("A");
    app.step();
    int ran = 0;
    CoroutineFunction::PlayAfterTime(0.5f, [&] { ++ran; });
    CoroutineFunction::PlayAfterTime(0.1f, nullptr);  // a null action is skipped
    // Set after the calls, so waits already under way must follow the new scale. 0.9 s gives 0.45
    // s of game time, short of 0.5; another 0.2 s brings it to 0.55.
    Time::setTimeScale(0.5f);
    app.runFor(0.9);  // 0.45 s of game time
    EXPECT_EQ(ran, 0);
    app.scenes().load("A");
    app.runFor(0.2);
    EXPECT_EQ(ran, 1);
    int objects = 0;
    for (auto& go : app.world().objects())
        if (go->name() == "CoroutineFunction") ++objects;
    EXPECT_EQ(objects, 1);
}

TEST(DelayedAction, RunsAfterGameTime) {
    engine::App app;
    auto* host = engine::GameObject::create("host")->addComponent<Host>();
    int runs = 0;
    host->startRoutine(DelayedAction::WaitAndRun(0.5f, [&] { ++runs; }));
    app.runFor(0.4);
    EXPECT_EQ(runs, 0);
    app.runFor(0.2);
    EXPECT_EQ(runs, 1);
    // The extra second shows that the action is not repeated.
    app.runFor(1.0);
    EXPECT_EQ(runs, 1);
}

TEST(DelayedAction, NoActionEndsQuietly) {
    engine::App app;
    auto* host = engine::GameObject::create("host")->addComponent<Host>();
    engine::RoutineHandle h = host->startRoutine(DelayedAction::WaitAndRun(0.1f, nullptr));
    // A null action does not shorten the wait; the routine runs its 0.1 s and then ends.
    EXPECT_TRUE(h.running());
    app.runFor(0.2);
    EXPECT_FALSE(h.running());
}
