/*
 * Plays animator states through AnimatorHandler and checks the callbacks, the queries and the
 * moment the animator is switched off. The JSON clips carry events that call the handler by
 * function name. An end event runs the stored callback and, for a non-looping clip with parameter
 * 0, leaves a routine waiting for the end of the frame to disable the animator. A Play made before
 * that point has to win over the routine. One step equals one clip frame, so step counts can be
 * read as event frame numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "framework/motion/AnimatorHandler.h"

using namespace engine;

namespace {

// One frame at 4 fps. 0.25 is exact in binary, so four steps add up to exactly 1 s and land on the
// end event.
constexpr double kStep = 0.25;

// Four frames at 4 fps: every clip lasts 1 s; an event on frame 4 sits on the clip's end.
const char* kPopup = R"({
  "clips": [
    {"name": "open", "frameRate": 4, "frames": ["o0", "o1", "o2", "o3"], "events": [
      {"frame": 1, "function": "OnAnimationUpdate", "string": "NEXT"},
      {"frame": 2, "function": "OnAnimationUpdate", "string": "other"},
      {"frame": 3, "function": "OnAnimationUpdate", "string": "NEXT"},
      {"frame": 4, "function": "OnAnimationEnd", "int": 0}]},
    {"name": "loop", "frameRate": 4, "loop": true, "frames": ["l0", "l1", "l2", "l3"], "events": [
      {"frame": 4, "function": "OnAnimationEnd", "int": 0}]},
    {"name": "keep", "frameRate": 4, "frames": ["k0", "k1", "k2", "k3"], "events": [
      {"frame": 4, "function": "OnAnimationEnd", "int": 1}]},
    {"name": "hide", "frameRate": 4, "frames": ["h0", "h1", "h2", "h3"], "events": [
      {"frame": 1, "function": "SetActive", "string": "Active:False"},
      {"frame": 2, "function": "PlayJingle", "string": "win"}]}
  ],
  "states": [
    {"name": "Idle", "clip": "loop"},
    {"name": "Open", "clip": "open"},
    {"name": "Close", "clip": "open"},
    {"name": "Keep", "clip": "keep"},
    {"name": "Hide", "clip": "hide"}
  ]
})";

// Members are built in the order they are declared: the app before any object, and the animator
// before the handler on the same object. They are destroyed in reverse, so the app goes last.
struct HandlerFixture : ::testing::Test {
    App app;
    GameObject* go = GameObject::create("ResultPopup");
    Animator* anim = go->addComponent<Animator>(AnimatorController::fromJson(kPopup, "popup"));
    AnimatorHandler* handler = go->addComponent<AnimatorHandler>();

    void steps(int n) {
        for (int i = 0; i < n; ++i) app.step(kStep);
    }
};

TEST_F(HandlerFixture, FinishedNonLoopingStateSwitchesTheAnimatorOff) {
    struct Case {
        const char* state;
        bool stillOn;
    };
    // Open ends with parameter 0 and is switched off, Idle loops and stays on, and Keep's end
    // event carries 1, which leaves the animator on.
    for (const Case& c : std::vector<Case>{{"Open", false}, {"Idle", true}, {"Keep", true}}) {
        int ends = 0;
        // The handler is reused across rows, so playing Idle must also switch back on the animator
        // that Open left off.
        handler->Play(c.state, [&] { ++ends; });
        steps(3);
        EXPECT_TRUE(anim->enabled()) << c.state;
        steps(1);  // the end event
        EXPECT_EQ(ends, 1) << c.state;
        // Idle passes its end event again here, yet ends stays at 1, so a callback is used up by
        // its first call.
        steps(5);  // a looping clip passes its end again
        EXPECT_EQ(anim->enabled(), c.stillOn) << c.state;
        EXPECT_EQ(ends, 1) << c.state;
    }
}

TEST_F(HandlerFixture, SecondPlayBeforeTheEndDropsTheFirstCallbackWithAWarning) {
    LogCapture log;
    std::vector<int> ends;
    handler->Play("Open", [&] { ends.push_back(1); });
    steps(1);
    // Close uses the same clip as Open, so the end events look alike; the number pushed tells
    // which callback ran.
    handler->Play("Close", [&] { ends.push_back(2); });
    EXPECT_TRUE(log.contains(LogLevel::Warning, "previous callback is not called yet. @ ResultPopup"));
    steps(6);
    EXPECT_EQ(ends, std::vector<int>{2});
}

TEST_F(HandlerFixture, ForcedPlayIgnoresEveryLaterPlay) {
    LogCapture log;
    // The forced flag locks the handler: the later calls are ignored whether they pass false or
    // leave the flag out.
    handler->Play("Open", true);
    handler->Play("Close", false);
    handler->Play("Idle");
    EXPECT_TRUE(log.contains("_isForcePlayMode is true animationName = Close @ ResultPopup Play calls are ignored."));
    EXPECT_TRUE(handler->IsCurrentAnimation("Open"));
    EXPECT_EQ(handler->currentAnimation, "Open");
    EXPECT_TRUE(handler->forcePlayMode);
}

TEST_F(HandlerFixture, PlayWithNextRunsNextForEveryNextEventOnly) {
    int next = 0;
    // The clip sends NEXT on frames 1 and 3 and another string on frame 2, so next ends at 2. The
    // end event then meets a null callback, which must be accepted.
    handler->PlayWithNext("Open", [&] { ++next; }, nullptr);
    steps(6);
    EXPECT_EQ(next, 2);
}

TEST_F(HandlerFixture, PlayFromTheEndCallbackIsNotSwitchedOff) {
    handler->Play("Open", [&] { handler->Play("Idle"); });
    steps(4);  // end event: the disable routine is waiting for this frame's end
    // Crosses the end of the frame in which the routine was waiting. Idle must still be running,
    // since it was started after the routine's reason had passed.
    steps(2);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(handler->IsPlayingLoop("Idle"));
}

TEST_F(HandlerFixture, PlayLaterInTheEndFrameIsNotSwitchedOff) {
    // Something later in the same frame (a render-phase hook here) asks for a new state.
    bool armed = false;
    app.addSystem(App::Phase::Render, [&] {
        if (armed) handler->Play("Close");
        armed = false;
    });
    handler->Play("Open");
    steps(3);
    // Armed after three steps, the hook fires in the fourth frame, the one with the end event. It
    // disarms itself so that Close is not restarted on later frames.
    armed = true;
    steps(1);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(handler->IsPlaying("Close"));
}

TEST_F(HandlerFixture, SetActiveParsesItsParameter) {
    struct Case {
        const char* parameter;
        bool startActive;
        bool endActive;
        const char* logged;  // empty: nothing logged
    };
    // Spaces around key and value are dropped, but the value is case-sensitive, so false in lower
    // case is refused. The malformed text a:b:c appears twice because it logs two messages and a
    // row checks only one. A refused parameter leaves the active state as it was.
    const std::vector<Case> cases = {
        {"Active:True", false, true, ""},
        {" Active : False ", true, false, ""},
        {"Scale:2,Active:False", true, false, ""},
        {"Active:false", true, true, "SetActive string parameter must be Active:True or Active:False"},
        {"a:b:c", true, true, "Invalid format error: a:b:c. Correct format is 'Key:Value,Key:Value,...'"},
        {"a:b:c", true, true, "Key:Active is not found"},
        {"x:y", true, true, "Key:Active is not found"},
    };
    for (const auto& c : cases) {
        go->setActive(c.startActive);
        // Opened after the starting state is set and anew for each row, so it holds only what this
        // one call logs.
        LogCapture log;
        AnimationEvent e;
        e.functionName = "SetActive";
        e.stringParameter = c.parameter;
        handler->SetActive(e);
        EXPECT_EQ(go->activeSelf(), c.endActive) << c.parameter;
        if (*c.logged) EXPECT_TRUE(log.contains(c.logged)) << c.parameter;
        else EXPECT_TRUE(log.lines().empty()) << c.parameter;
    }
}

TEST_F(HandlerFixture, ClipEventsReachTheReceivers) {
    LogCapture log;
    handler->Play("Hide");
    // Frame 1 deactivates the object, so the jingle event of frame 2 is not delivered, although
    // the second step reaches its time. The direct call further down still works on the inactive
    // object.
    steps(2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(log.contains("[PlayJingle]"));  // hidden before its frame
    handler->PlayJingle("win");
    EXPECT_TRUE(log.contains("[PlayJingle] jingleName = win"));
}

TEST_F(HandlerFixture, QueriesAndLastFrameJumps) {
    EXPECT_TRUE(handler->HasState("Keep"));
    EXPECT_FALSE(handler->HasState("Missing"));
    handler->Play("Open");
    EXPECT_TRUE(handler->IsPlaying("Open"));
    EXPECT_FALSE(handler->IsPlayingLoop("Open"));
    handler->MoveToLastFrame("Keep");  // current state does not loop: jumps
    EXPECT_TRUE(handler->IsCurrentAnimation("Keep"));
    // Keep is the current state but already stands at its end, so it counts as current and not as
    // playing.
    EXPECT_FALSE(handler->IsPlaying("Keep"));
    EXPECT_EQ(anim->currentSprite(), "k3");
    handler->Play("Idle");
    handler->MoveToLastFrame("Keep");  // looping: stays
    EXPECT_TRUE(handler->IsPlayingLoop("Idle"));
    // Unlike MoveToLastFrame, this moves a looping state too: Idle remains current and its
    // normalized time becomes 1.
    handler->MoveToLastFrameOfPrevAnimation();
    EXPECT_TRUE(handler->IsCurrentAnimation("Idle"));
    EXPECT_FLOAT_EQ(anim->currentStateInfo().normalizedTime, 1.f);
}

TEST_F(HandlerFixture, StaticPlayAndTriggerSwitchTheAnimatorBackOn) {
    handler->EnableAnimator(false);
    EXPECT_FALSE(anim->enabled());
    AnimatorHandler::Play(anim, "Open");
    EXPECT_TRUE(anim->enabled());
    AnimatorHandler::EnableAnimator(anim, false);
    // The trigger does not exist in the controller, yet the call still switches the animator on.
    handler->SetTrigger("Undeclared");
    EXPECT_TRUE(anim->enabled());
    AnimatorHandler::EnableAnimator(nullptr, true);
    // The cast gives the null a pointer type for overload resolution, since Play can also take a
    // state name first.
    AnimatorHandler::Play(static_cast<Animator*>(nullptr), "Open");
}

TEST(AnimatorHandlerAlone, WithoutAnAnimatorEverythingIsHarmless) {
    App app;
    auto* h = GameObject::create("Lonely")->addComponent<AnimatorHandler>();
    int ends = 0;
    h->Play("Open", [&] { ++ends; });
    h->SetTrigger("Idle");
    h->MoveToLastFrame("Open");
    h->MoveToLastFrameOfPrevAnimation();
    h->EnableAnimator(true);
    // No clip can deliver an end event here, so it is sent by hand. Across these calls the
    // callback must run exactly once.
    h->OnAnimationEnd(0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(h->HasState("Open"));
    EXPECT_FALSE(h->IsPlaying("Open"));
    EXPECT_FALSE(h->IsCurrentAnimation("Open"));
    // Runs a frame so that anything still waiting for the frame's end also meets the missing
    // animator.
    app.step();
}

}  // namespace
