/*
 * These tests step an app by a fixed quarter second and read back the state, normalized time,
 * sprite and events of one animator built from a JSON controller. With clips at 4 fps, a step at
 * normal speed moves one frame, so expected times can be counted by hand. Values set on the
 * animator take effect in the next step, while play() changes the state at once. A step that takes
 * a transition leaves the new state at time 0, and later steps advance it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Quarter-second steps keep the clock exact in binary.
constexpr double kStep = 0.25;

// Four-frame clips at 4 fps: one pass lasts exactly 1 s.
const char* kCharacter = R"({
  "parameters": [
    {"name": "Idle", "type": "trigger"},
    {"name": "Sing0", "type": "trigger"},
    {"name": "IdleSpeed", "type": "float", "default": 1},
    {"name": "Hurt", "type": "bool"},
    {"name": "Power", "type": "float"},
    {"name": "Combo", "type": "int"}
  ],
  "clips": [
    {"name": "idle", "frameRate": 4, "loop": true, "frames": ["i0", "i1", "i2", "i3"],
     "events": [{"frame": 2, "function": "Step", "string": "mid"}]},
    {"name": "sing", "frameRate": 4, "frames": ["s0", "s1", "s2", "s3"],
     "events": [{"frame": 0, "function": "Start"}, {"frame": 4, "function": "OnAnimationEnd", "int": 0}]}
  ],
  "states": [
    {"name": "Idle", "clip": "idle", "speedParameter": "IdleSpeed"},
    {"name": "Sing0", "clip": "sing"},
    {"name": "Hurt", "clip": {"frameRate": 4, "frames": ["h0", "h1"]}},
    {"name": "Strong", "clip": {"frameRate": 4, "frames": ["p0"]}},
    {"name": "Blink", "clip": {"frameRate": 4, "loop": true, "frames": ["b0", "b1", "b2", "b3"]}}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "any state", "to": "Sing0", "conditions": [{"parameter": "Sing0", "mode": "trigger"}]},
    {"from": "any state", "to": "Hurt", "canTransitionToSelf": false,
     "conditions": [{"parameter": "Hurt", "mode": "true"}]},
    {"from": "Idle", "to": "Strong", "conditions": [{"parameter": "Power", "mode": "greater", "threshold": 2},
                                                    {"parameter": "Combo", "mode": "equals", "threshold": 3}]},
    {"from": "Sing0", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Blink", "to": "Idle", "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"parameter": "Idle", "mode": "trigger"}]}
  ]
})";

// Members are built in the order they are declared: the app comes before the object made in it,
// and the controller before the animator that receives it. Googletest builds a new fixture for
// each test, so no state or event carries over.
struct AnimatorFixture : ::testing::Test {
    App app;
    std::shared_ptr<const AnimatorController> controller = AnimatorController::fromJson(kCharacter, "character");
    GameObject* go = GameObject::create("Singer");
    Animator* anim = go->addComponent<Animator>(controller);
    std::vector<std::string> events;

    void SetUp() override {
        anim->onAnimationEvent.subscribe([this](const AnimationEvent& e) { events.push_back(e.functionName); });
    }
    // n steps last n * 0.25 s, which is n / 4 passes of a four-frame clip at speed 1.
    void steps(int n) {
        for (int i = 0; i < n; ++i) app.step(kStep);
    }
    std::string state() const { return anim->currentStateInfo().name; }
    float time() const { return anim->currentStateInfo().normalizedTime; }
};

TEST_F(AnimatorFixture, StartsInDefaultStateAndShowsFramesByTime) {
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(anim->currentSprite(), "i0");
    steps(1);
    // One step is 0.25 s, a quarter of the 1 s clip, hence frame 1.
    EXPECT_EQ(anim->currentSprite(), "i1");
    steps(4);  // looping wraps
    EXPECT_EQ(anim->currentSprite(), "i1");
    // Normalized time keeps counting whole passes: five steps give 1.25, and the fraction 0.25
    // picks frame 1 again.
    EXPECT_FLOAT_EQ(time(), 1.25f);
}

TEST_F(AnimatorFixture, ConditionsMoveThroughTransitions) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"trigger", [](Animator& a) { a.setTrigger("Sing0"); }, "Sing0"},
        {"bool true", [](Animator& a) { a.setBool("Hurt", true); }, "Hurt"},
        {"float and int together", [](Animator& a) { a.setFloat("Power", 2.5f); a.setInt("Combo", 3); }, "Strong"},
        {"float alone is not enough", [](Animator& a) { a.setFloat("Power", 2.5f); }, "Idle"},
        {"float not greater", [](Animator& a) { a.setFloat("Power", 2.f); a.setInt("Combo", 3); }, "Idle"},
        {"reset trigger", [](Animator& a) { a.setTrigger("Sing0"); a.resetTrigger("Sing0"); }, "Idle"},
    };
    for (const auto& c : cases) {
        // Setting the controller again returns to the default state and default parameters.
        // Without that, the case with Power alone would still find Combo at 3 from the case before
        // it and move to Strong.
        anim->setController(controller);
        c.set(*anim);
        steps(1);
        EXPECT_EQ(state(), c.expect) << c.what;
    }
}

// Transitions are looked at again only when a value or the state changed, or for their exit
// time: a condition met after quiet frames, half of it set long before, or a trigger waiting for
// an exit time all still move the animator.
TEST_F(AnimatorFixture, ConditionsMetAfterQuietFramesStillMove) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> before;  // set, then 8 quiet frames
        std::function<void(Animator&)> set;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"trigger", [](Animator&) {}, [](Animator& a) { a.setTrigger("Sing0"); }, "Sing0"},
        {"second half of two conditions", [](Animator& a) { a.setFloat("Power", 2.5f); },
         [](Animator& a) { a.setInt("Combo", 3); }, "Strong"},
        {"the same value again changes nothing", [](Animator& a) { a.setFloat("Power", 2.5f); },
         [](Animator& a) { a.setFloat("Power", 2.5f); }, "Idle"},
        {"bool set back and forth", [](Animator& a) { a.setBool("Hurt", false); },
         [](Animator& a) { a.setBool("Hurt", true); }, "Hurt"},
    };
    for (const auto& c : cases) {
        anim->setController(controller);
        c.before(*anim);
        // Eight steps are two whole passes of idle, during which no parameter changes.
        steps(8);
        c.set(*anim);
        steps(1);
        EXPECT_EQ(state(), c.expect) << c.what;
    }
    // A trigger set well before a looping state's exit point leaves there, with nothing else set.
    anim->setController(controller);
    anim->play("Blink", 0, 0.f);
    // Time is now 0.75. The exit point at 0.5 went by while the trigger was not set, so that pass
    // could not leave.
    steps(3);  // past this loop's exit point
    anim->setTrigger("Idle");
    // Time reaches 1.25, which is only 0.25 into the second pass; the next step brings it to 1.5
    // and the exit is taken.
    steps(2);
    EXPECT_EQ(state(), "Blink") << "waits for the next loop's exit point";
    steps(1);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorFixture, TriggerIsConsumedAndRestartsItsState) {
    anim->setTrigger("Sing0");
    steps(1);
    EXPECT_EQ(state(), "Sing0");
    EXPECT_FALSE(anim->getBool("Sing0"));
    steps(2);
    // The step that entered Sing0 left it at 0, so two more steps make 0.5.
    EXPECT_FLOAT_EQ(time(), 0.5f);
    anim->setTrigger("Sing0");  // any state may go to itself
    steps(1);
    EXPECT_EQ(state(), "Sing0");
    // Had the state not restarted, a third step would have shown 0.75.
    EXPECT_FLOAT_EQ(time(), 0.f);
}

TEST_F(AnimatorFixture, TransitionToSelfCanBeForbidden) {
    anim->setBool("Hurt", true);
    steps(1);
    ASSERT_EQ(state(), "Hurt");
    steps(1);
    // Hurt has two frames and lasts 0.5 s, so one step is half of it. The bool is still true, as
    // only triggers are consumed; a restart would show 0 here.
    EXPECT_FLOAT_EQ(time(), 0.5f);  // stays and advances instead of restarting each frame
}

TEST_F(AnimatorFixture, UndeclaredParameterDoesNothingAndLogsOncePerName) {
    LogCapture log;
    EXPECT_FALSE(anim->hasParameter("Sing7"));
    EXPECT_TRUE(anim->hasParameter("IdleSpeed", AnimatorControllerParameterType::Float));
    EXPECT_FALSE(anim->hasParameter("IdleSpeed", AnimatorControllerParameterType::Trigger));
    // Three rounds with a step in each show that the log is limited per name for the animator's
    // life, not per frame.
    for (int i = 0; i < 3; ++i) {
        anim->setTrigger("Sing7");
        anim->setFloat("Nope", 2.f);
        // A setter of the wrong type must not fire the trigger either, so the state stays Idle
        // below.
        anim->setFloat("Sing0", 1.f);  // declared, but a trigger
        steps(1);
    }
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(log.count("\"Sing7\""), 1);
    EXPECT_EQ(log.count("\"Nope\""), 1);
    EXPECT_EQ(log.count("\"Sing0\""), 1);
    EXPECT_FALSE(anim->getBool("Sing0"));
    EXPECT_FLOAT_EQ(anim->getFloat("Nope"), 0.f);
}

TEST_F(AnimatorFixture, NonLoopingStateEndsThenLeavesByExitTime) {
    anim->play("Sing0", 0, 0.f);
    steps(3);
    EXPECT_EQ(state(), "Sing0");
    EXPECT_EQ(anim->currentSprite(), "s3");
    steps(1);  // reaches 1: the exit time of 1 takes it back to idle
    EXPECT_EQ(state(), "Idle");
    // The end event sits on frame 4, one past the last frame, which is the end of the clip. It
    // still fires although the same step leaves the state.
    EXPECT_EQ(events, (std::vector<std::string>{"Start", "OnAnimationEnd"}));
}

TEST_F(AnimatorFixture, NonLoopingStateWithoutWayOutHoldsItsLastFrame) {
    // Entered by play(), so the Hurt bool stays false and no condition is involved. Layer -1 is
    // accepted here just as 0 is elsewhere.
    anim->play("Hurt", -1, 0.f);  // two frames: 0.5 s
    steps(8);
    auto info = anim->currentStateInfo();
    EXPECT_EQ(info.name, "Hurt");
    EXPECT_FALSE(info.loop);
    // Eight steps are 2 s, four times the clip's length; the test asks only that time has reached
    // the end, not how far it counts on.
    EXPECT_GE(info.normalizedTime, 1.f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(anim->currentSprite(), "h1");
}

TEST_F(AnimatorFixture, LoopingExitTimeWaitsForItsPointInTheLoop) {
    anim->play("Blink", 0, 0.f);
    anim->setTrigger("Idle");
    steps(1);  // 0.25: before the exit time
    EXPECT_EQ(state(), "Blink");
    // Landing exactly on the exit time counts as reaching it.
    steps(1);  // crosses 0.5
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorFixture, EventsFireOncePerPass) {
    steps(8);  // two passes of the looping idle
    EXPECT_EQ(events, (std::vector<std::string>{"Step", "Step"}));
    events.clear();
    // This controller names no default state and starts in its only one. The handler from SetUp
    // stays subscribed to the animator across the change.
    anim->setController(AnimatorController::fromJson(
        R"({"states": [{"name": "Once", "clip": {"frameRate": 4, "frames": ["a", "b"],
             "events": [{"frame": 1, "function": "Mid"}, {"frame": 2, "function": "End"}]}}]})"));
    // Twelve steps are 3 s against a clip of 0.5 s, so an event that fired again after the end
    // would show up in the list.
    steps(12);
    EXPECT_EQ(events, (std::vector<std::string>{"Mid", "End"}));
}

TEST_F(AnimatorFixture, EventsCarryTheirParameters) {
    AnimationEvent got;
    anim->onAnimationEvent.subscribe([&](const AnimationEvent& e) { got = e; });
    steps(3);
    EXPECT_EQ(got.functionName, "Step");
    EXPECT_EQ(got.stringParameter, "mid");
    EXPECT_EQ(got.frame, 2);
}

TEST_F(AnimatorFixture, PlayFromAHandlerDropsTheRestOfTheOldPass) {
    anim->play("Sing0", 0, 0.f);
    anim->onAnimationEvent.subscribe([&](const AnimationEvent& e) {
        if (e.functionName == "Start") anim->play("Blink", 0, 0.f);
    });
    // A step now covers 0.25 * 5 = 1.25 s of a 1 s clip, so Start and OnAnimationEnd fall into the
    // same step. Once the handler has moved to Blink, the end event belongs to a pass that was
    // abandoned and must not arrive.
    anim->speed = 5.f;  // one step covers the whole clip, end event included
    steps(1);
    EXPECT_EQ(state(), "Blink");
    EXPECT_EQ(events, (std::vector<std::string>{"Start"}));
}

TEST_F(AnimatorFixture, SpeedParameterAndAnimatorSpeedScaleTime) {
    anim->setFloat("IdleSpeed", 0.5f);
    steps(2);
    // Two steps at half speed: 0.5 s * 0.5 = 0.25 of the 1 s clip.
    EXPECT_FLOAT_EQ(time(), 0.25f);
    EXPECT_FLOAT_EQ(anim->currentStateInfo().speedMultiplier, 0.5f);
    anim->speed = 2.f;
    steps(1);
    // The two speeds multiply: 0.25 s * 0.5 * 2 adds 0.25.
    EXPECT_FLOAT_EQ(time(), 0.5f);
}

TEST_F(AnimatorFixture, SwitchedOffAnimatorDoesNotAdvanceOrCost) {
    auto* sys = AnimatorSystem::existing();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->count(), 1u);
    anim->setEnabled(false);
    // The system counts only animators that are enabled on an active object, so one that is
    // switched off leaves the count at once, without a step.
    EXPECT_EQ(sys->count(), 0u);
    anim->setTrigger("Sing0");
    steps(4);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(time(), 0.f);
    anim->setEnabled(true);
    go->setActive(false);
    EXPECT_EQ(sys->count(), 0u);
    steps(4);
    EXPECT_FLOAT_EQ(time(), 0.f);
    go->setActive(true);
    steps(1);
    EXPECT_EQ(state(), "Sing0");  // the pending trigger is kept while off
}

TEST_F(AnimatorFixture, DisablingAnotherAnimatorMidPassIsSafe) {
    auto* other = GameObject::create("Companion")->addComponent<Animator>(controller);
    // The handler runs while the system is going through its animators, so the companion drops out
    // in the middle of that pass.
    anim->onAnimationEvent.subscribe([&](const AnimationEvent&) { other->gameObject()->setActive(false); });
    steps(3);  // anim's "Step" fires at 0.5 s
    EXPECT_FALSE(other->isActiveAndEnabled());
    // The time is read rather than assumed, because whether the companion moved in the step that
    // switched it off depends on which animator went first.
    float frozen = other->currentStateInfo().normalizedTime;
    steps(4);
    EXPECT_FLOAT_EQ(other->currentStateInfo().normalizedTime, frozen);
    EXPECT_EQ(AnimatorSystem::existing()->count(), 1u);
    destroy(other->gameObject());
    destroy(go);
    steps(1);
    EXPECT_EQ(AnimatorSystem::existing()->count(), 0u);
}

TEST_F(AnimatorFixture, PlayByNameOrHashAndUnknownStatesAreIgnored) {
    LogCapture log;
    // A state is found by the hash of its full path, layer name included, and by that of its bare
    // name, as the Sing0 call below shows.
    int full = AnimatorController::stringToHash("Base Layer.Hurt");
    EXPECT_TRUE(anim->hasState(0, full));
    anim->play(full, 0, 0.f);
    EXPECT_EQ(state(), "Hurt");
    EXPECT_EQ(anim->currentStateInfo().fullPathHash, full);
    anim->play(AnimatorController::stringToHash("Sing0"));
    EXPECT_EQ(state(), "Sing0");
    anim->play("Nowhere");
    anim->play("Nowhere");
    anim->play("Idle", 3);
    // The bad name and the bad layer both leave the current state alone; the repeated name is
    // logged once.
    EXPECT_EQ(state(), "Sing0");
    EXPECT_EQ(log.count("\"Nowhere\""), 1);
    EXPECT_TRUE(log.contains("layer 3"));
}

TEST_F(AnimatorFixture, PlayWithoutTimeKeepsTheCurrentState) {
    steps(2);
    anim->play("Idle");
    // Without a time, playing the state that is already current does not restart it; an explicit 0
    // does.
    EXPECT_FLOAT_EQ(time(), 0.5f);
    anim->play("Idle", 0, 0.f);
    EXPECT_FLOAT_EQ(time(), 0.f);
    anim->play("Sing0", 0, 1.f);
    // Time 1 shows the last frame instead of wrapping to the first. No step follows, so the exit
    // time of 1 has not been acted on yet.
    EXPECT_EQ(anim->currentSprite(), "s3");
}

TEST(StringToHash, IsStableFnv1a) {
    // The hash is returned as a signed int and both expected values have the top bit set, so the
    // cast is needed to compare them as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(AnimatorController::stringToHash("")), 0x811c9dc5u);
    EXPECT_EQ(static_cast<uint32_t>(AnimatorController::stringToHash("a")), 0xe40c292cu);
}

}  // namespace
