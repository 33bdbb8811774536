/*
 * Drives an App by hand, with step() for one frame and runFor() for a stretch of time, and checks
 * what its objects did by then. Test components append to a list or counter as they are called, so
 * an expected result states both which calls came and in what order. A Ref or a routine handle is
 * kept across a destroy to see when its target is gone or stopped. The signal test needs no App;
 * the scene tests register builders by name and load them through the App.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void rec(const std::string& e) {
        // Calls that arrive before a test sets the target list are dropped.
        if (out) out->push_back(id + ":" + e);
    }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
};

}  // namespace

TEST(Lifecycle, OrderAcrossFramesActivationAndDestroy) {
    App app;
    std::vector<std::string> log;
    auto* go = GameObject::create("a");
    // Switched off before the component is added, so the list and id are in place by the time
    // awake runs.
    go->setActive(false);
    auto* r = go->addComponent<Recorder>();
    r->out = &log;
    r->id = "a";
    EXPECT_TRUE(log.empty());  // inactive: no awake yet
    go->setActive(true);
    app.step();
    app.step();
    go->setActive(false);
    // Watches the component without keeping it alive: it turns false at the next step while still
    // in scope.
    Ref<Recorder> ref(r);
    destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    app.step();
    EXPECT_FALSE(ref);
    // Two active frames give two updates but one start. The disable comes from setActive(false),
    // so destroying the inactive object adds only the destroy.
    std::vector<std::string> want{"a:awake", "a:enable", "a:start", "a:update", "a:update", "a:disable", "a:destroy"};
    EXPECT_EQ(log, want);
}

// A component left waiting (on an inactive object, under an inactive parent, or switched off)
// starts in the frame it is first enabled, however many quiet frames went by.
TEST(Lifecycle, AWaitingComponentStartsWhenFirstEnabled) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& go, Component& c, bool on)> set;
    };
    const std::vector<Case> cases = {
        {"object", [](GameObject&, GameObject& go, Component&, bool on) { go.setActive(on); }},
        {"parent", [](GameObject& parent, GameObject&, Component&, bool on) { parent.setActive(on); }},
        {"component", [](GameObject&, GameObject&, Component& c, bool on) { c.setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;  // outlives the app, whose objects log as they go
        App app;
        auto* parent = GameObject::create("parent");
        auto* go = GameObject::create("a");
        go->transform()->setParent(parent->transform(), false);
        auto* r = go->addComponent<Recorder>();
        r->out = &log;
        r->id = "a";
        // Has no list of its own, so its calls leave the log untouched.
        auto* other = GameObject::create("b")->addComponent<Recorder>();  // started meanwhile
        c.set(*parent, *go, *r, false);
        for (int i = 0; i < 30; ++i) app.step();
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:start"), 0);
        other->setEnabled(false);  // an enable or disable elsewhere changes nothing for it
        other->setEnabled(true);
        app.step();
        // Drops what the waiting time logged, so the count below covers only the switch-on and one
        // frame.
        log.clear();
        c.set(*parent, *go, *r, true);
        app.step();
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:start"), 1);
    }
}

TEST(Lifecycle, ChildrenGoWithParentAndPersistentSurvivesLoad) {
    App app;
    app.scenes().registerScene("One", [] { GameObject::create("scene-object"); });
    app.scenes().registerScene("Two", [] {});
    ASSERT_TRUE(app.scenes().load("One"));
    app.step();
    auto* keep = GameObject::create("keep");
    dontDestroyOnLoad(keep);
    auto* child = GameObject::create("child");
    // The child is not marked persistent itself; it outlives the load through its parent, and
    // later dies with it.
    child->transform()->setParent(keep->transform());
    Ref<GameObject> sceneObj(app.world().find("scene-object"));
    ASSERT_TRUE(sceneObj);
    app.scenes().load("Two");
    app.step();
    EXPECT_FALSE(sceneObj);
    EXPECT_NE(app.world().find("keep"), nullptr);
    EXPECT_NE(app.world().find("child"), nullptr);
    // Taken before the destroy, since the raw pointer can't be tested once the object is gone.
    Ref<GameObject> c(child);
    destroy(keep);
    app.step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(app.scenes().load("Missing"));
}

namespace {
struct Runner : Component {
    std::vector<std::string> events;
    Routine waits() {
        events.push_back("begin");
        co_await WaitForSeconds{0.5};
        events.push_back("half");
        co_await NextFrame{};
        events.push_back("next");
        // Resumes only when the nested routine has ended, so "child-end" comes before
        // "after-child".
        co_await child();
        events.push_back("after-child");
    }
    Routine child() {
        events.push_back("child");
        co_await WaitForSecondsRealtime{0.1};
        events.push_back("child-end");
    }
};
}  // namespace

TEST(Routines, WaitsNestingAndStopOnDestroy) {
    App app;
    auto* go = GameObject::create("r");
    auto* r = go->addComponent<Runner>();
    auto h = r->startRoutine(r->waits());
    // The routine runs up to its first wait inside startRoutine, before any frame.
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin"}));
    app.runFor(0.45);
    EXPECT_EQ(r->events.size(), 1u);
    // 0.45 + 0.05 reaches the 0.5 second wait.
    app.runFor(0.05);
    EXPECT_EQ(r->events.back(), "half");
    // One step ends the NextFrame wait and runs on into the nested routine, so "next" is already
    // followed by "child".
    app.step();
    EXPECT_EQ(r->events.back(), "child");
    app.runFor(0.2);
    EXPECT_EQ(r->events.back(), "after-child");
    EXPECT_FALSE(h.running());

    auto h2 = r->startRoutine(r->waits());
    EXPECT_TRUE(h2.running());
    go->setActive(false);
    EXPECT_FALSE(h2.running());  // deactivation stops routines

    go->setActive(true);
    auto h3 = r->startRoutine(r->waits());
    destroy(go);
    app.step();
    EXPECT_FALSE(h3.running());
    EXPECT_EQ(app.routines().count(), 0u);
}

TEST(Routines, InvokeAndCancelAndTimeScale) {
    App app;
    auto* go = GameObject::create("i");
    auto* r = go->addComponent<Runner>();
    int calls = 0;
    r->invoke("ping", 1.f, [&] { ++calls; });
    r->invokeRepeating("rep", 0.f, 0.5f, [&] { ++calls; });
    EXPECT_TRUE(r->isInvoking("ping"));
    app.runFor(1.01);
    // By 1.01 seconds "ping" has fired once, at 1, and "rep" three times, at 0, 0.5 and 1.
    EXPECT_EQ(calls, 1 + 3);
    r->cancelInvoke("rep");
    Time::setTimeScale(0.f);
    app.runFor(2.0);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(r->isInvoking("rep"));
}

TEST(SignalTest, UnsubscribeDuringRaise) {
    Signal<int> s;
    int a = 0, b = 0;
    // Declared ahead of the first handler, which captures it by reference and so sees the token
    // assigned later.
    Signal<int>::Token tb = 0;
    s.subscribe([&](int v) {
        a += v;
        s.unsubscribe(tb);
    });
    tb = s.subscribe([&](int v) { b += v; });
    // The first handler removes the second before its turn, so b stays 0 while a becomes 2, then
    // 5. The second raise unsubscribes the same token again, which must do no harm.
    s.raise(2);
    s.raise(3);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    Signal<> empty;
    empty.raise();
}

TEST(AsyncLoad, ProgressThenDone) {
    App app;
    int built = 0;
    app.scenes().registerScene("S", [&] { ++built; });
    auto op = app.scenes().loadAsync("S");
    // Below any real progress, so a first reading of 0 passes.
    float last = -1;
    bool monotonic = true;
    // Capped at ten frames, so a load that never finishes fails the test instead of hanging it.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        app.step();
        monotonic = monotonic && op->progress >= last;
        last = op->progress;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(app.scenes().activeSceneName(), "S");
}
