/*
 * Drives the back-key stack and the touch guard through a stepped app, pressing escape and
 * checking which handlers run. Handlers sit on a stack under keys counted from 1; an accepted
 * release runs the top one and leaves a guard behind that blocks further releases until it lapses.
 * Both managers are reached through Instance(), so tests clear the stack or destroy old managers
 * themselves where they need a known start. Guards come in two kinds, named ones that are lifted
 * by name and unnamed ones that time out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "framework/input/BackKeyManager.h"
#include "framework/input/TouchGuardManager.h"
#include "tests/support/GameTest.h"

using namespace engine;

namespace {

class BackKeyTest : public GameTest {
protected:
    // The base set-up has to run first because app() is used right after it. The step lets one
    // frame pass after the load request, before a test body starts.
    void SetUp() override {
        GameTest::SetUp();
        app().scenes().registerScene("S", [] {});
        app().scenes().load("S");
        step();
    }
    BackKeyManager& keys() { return *BackKeyManager::Instance(); }
};

}  // namespace

TEST_F(BackKeyTest, RemoveIfContainsKeepsTheOthersInOrder) {
    struct Case {
        int entries;                  // keys 1..entries pushed
        uint32_t remove;
        uint32_t result;
        std::vector<uint32_t> after;  // top first
    };
    const Case cases[] = {
        {3, 3, 0, {2, 1}},     // the top
        {3, 2, 0, {3, 1}},     // the middle
        {3, 7, 7, {3, 2, 1}},  // absent: the key comes back, nothing moves
        {3, 0, 0, {3, 2, 1}},  // 0 is no key
        {0, 4, 4, {}},         // empty stack
        {3, 1, 0, {3, 2}},     // the bottom
    };
    for (const Case& c : cases) {
        // Clearing restarts the numbering, so the pushes below get keys 1 to entries whatever the
        // previous row left on the stack.
        keys().ClearBackKeyStack();
        for (int i = 0; i < c.entries; ++i) keys().PushBackKey([] {}, true);
        // A result of 0 does not prove a removal, since asking for key 0 also returns 0 with the
        // stack unchanged. That is why the remaining keys are compared as well.
        EXPECT_EQ(keys().RemoveIfContains(c.remove), c.result) << "remove " << c.remove;
        EXPECT_EQ(keys().stackKeys(), c.after) << "remove " << c.remove;
    }
}

TEST_F(BackKeyTest, KeysCountFromOneAgainAfterAClear) {
    EXPECT_EQ(keys().PushBackKey(nullptr), 1u);
    EXPECT_EQ(keys().PushBackKey(nullptr), 2u);
    EXPECT_EQ(keys().SetBaseBackKey(nullptr), 1u);  // clears first
    keys().ClearBackKeyStack();
    EXPECT_FALSE(keys().HasBackKey());
    EXPECT_EQ(keys().PushBackKey(nullptr), 1u);
    keys().PopBackKey();  // drops without running
    EXPECT_FALSE(keys().HasBackKey());
}

TEST_F(BackKeyTest, EscapeReleaseRunsTheTopHandlerBehindTheGuard) {
    int once = 0, always = 0;
    // Pushed first, the persistent handler lies under the one-shot one and cannot run until that
    // one has dropped itself.
    keys().PushBackKey([&] { ++always; }, false);
    keys().PushBackKey([&] { ++once; }, true);

    input().pressKey("escape");
    step(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 0);
    EXPECT_TRUE(TouchGuardManager::Instance()->IsGuarded());

    // A second release within the guard's 0.2 s is ignored.
    input().pressKey("escape");
    step(3);
    EXPECT_EQ(always, 0);

    // Waiting 0.3 s outlasts the 0.2 s guard. The loop below waits again after its presses because
    // an accepted release raises a new guard.
    runFor(0.3);
    EXPECT_FALSE(TouchGuardManager::Instance()->IsGuarded());
    for (int i = 0; i < 2; ++i) {
        input().pressKey("escape");
        step(2);
        runFor(0.3);
    }
    EXPECT_EQ(always, 2);  // persistent: runs on every release and stays
    // Three releases got through: the first used up key 2, the other two ran key 1, which is still
    // there.
    EXPECT_EQ(keys().stackKeys(), std::vector<uint32_t>{1});
}

TEST_F(BackKeyTest, OnlyTheAutoCreatedManagerActsOnTheKey) {
    struct Case {
        bool autoCreated;
        bool touchGuardSwitch;
        bool functionSwitch;
        int runs;
    };
    const Case cases[] = {
        {true, true, true, 1},
        {true, false, true, 0},
        {true, true, false, 0},
        {false, false, false, 0},  // placed in a scene: both switches start off
        {false, true, true, 1},
    };
    for (const Case& c : cases) {
        // Old managers go first so that Instance() makes a new one with its default switches, not
        // one that an earlier row has changed.
        for (auto* old : findObjectsOfType<BackKeyManager>()) destroy(old->gameObject());
        step();
        BackKeyManager* manager;
        if (c.autoCreated) {
            manager = BackKeyManager::Instance();
            EXPECT_TRUE(manager->IsBackKeyEnabledByTouchGuard());
            EXPECT_TRUE(manager->IsBackKeyEnabledByFunction());
        } else {
            manager = GameObject::create("Placed")->addComponent<BackKeyManager>();
            EXPECT_FALSE(manager->IsBackKeyEnabledByTouchGuard());
            EXPECT_FALSE(manager->IsBackKeyEnabledByFunction());
            // A placed manager's switch is only touched when the row wants it on, so a false row
            // checks the starting value and not the setter.
            if (c.touchGuardSwitch) manager->SetBackKeyEnabledByTouchGuard(true);
            if (c.functionSwitch) manager->SetBackKeyEnabledByFunction(true);
        }
        if (c.autoCreated) {
            manager->SetBackKeyEnabledByTouchGuard(c.touchGuardSwitch);
            manager->SetBackKeyEnabledByFunction(c.functionSwitch);
        }
        int runs = 0;
        manager->ClearBackKeyStack();
        manager->PushBackKey([&] { ++runs; });
        runFor(0.3);  // any earlier guard clears
        input().pressKey("escape");
        step(3);
        EXPECT_EQ(runs, c.runs) << "auto " << c.autoCreated << " switches " << c.touchGuardSwitch << c.functionSwitch;
        // The handler holds a reference to runs, which ends with this loop pass, so it must leave
        // the stack before then.
        manager->ClearBackKeyStack();
        if (!c.autoCreated) destroy(manager->gameObject());
        step();
    }
}

TEST_F(BackKeyTest, NamedGuardsClearByNameUnnamedOnesByTime) {
    TouchGuardManager& guard = *TouchGuardManager::Instance();
    auto* events = GameObject::create("EventSystem")->addComponent<ui::EventSystem>();
    // Has to come after the event system is created; the enabled() checks below depend on the
    // guard having found it.
    guard.InitEventSystem();
    LogCapture logs;

    guard.Guard("Alpha");
    guard.Guard("B");
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "TOUCH GUARDING WITH KEY. key = alpha"));
    EXPECT_FALSE(events->enabled());
    // Emptied here so that the empty-log check below sees only what the next two clears write.
    logs.clear();
    guard.Clear("alpha");  // keys match in the case they were stored
    guard.Clear("Alpha");
    EXPECT_TRUE(guard.IsGuarded());
    EXPECT_TRUE(logs.lines().empty());
    runFor(1.0);  // named guards never clear by time
    EXPECT_TRUE(guard.IsGuarded());
    // B is the last name held. Only now does the guard lift, the event system come back on and the
    // cleared message appear.
    guard.Clear("B");
    EXPECT_FALSE(guard.IsGuarded());
    EXPECT_TRUE(events->enabled());
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "- TOUCH GUARD IS CLEARED with Key: B"));

    guard.Guard("");
    // The checks at 0.15 s and 0.25 s bracket the 0.2 s after which an unnamed guard lapses.
    runFor(0.15);
    EXPECT_TRUE(guard.IsGuarded());
    runFor(0.1);
    EXPECT_FALSE(guard.IsGuarded());
    EXPECT_TRUE(logs.contains("# AUTO TOUCH GUARD CLEAR!!"));
    EXPECT_TRUE(logs.contains("- TOUCH GUARD IS CLEARED"));

    guard.Pause();
    // A guard asked for while paused leaves no key behind, so the test has to ask again after
    // Resume().
    guard.Guard("C");
    EXPECT_FALSE(guard.IsGuarded());
    EXPECT_TRUE(guard.keys().empty());
    guard.Resume();
    guard.Guard("C");
    EXPECT_TRUE(guard.IsGuarded());
    // Time would not lift a named guard, so it is cleared by hand.
    guard.Clear("C");
}

TEST_F(BackKeyTest, WithoutAnEventSystemTheGuardOnlyLogs) {
    LogCapture logs;
    TouchGuardManager& guard = *TouchGuardManager::Instance();
    // Scene S builds nothing, so there is no event system to switch off. IsGuarded() must still
    // answer true, because the guard's state does not hang on that object.
    guard.Guard("k");
    EXPECT_TRUE(guard.IsGuarded());
    EXPECT_EQ(guard.eventSystem(), nullptr);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "_currentEventSystemがnullです!"));
    guard.Clear("k");
}
