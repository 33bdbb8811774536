/*
 * Checks how AnimatorController turns JSON into states, parameters, transitions and clips, and how
 * an Animator behaves on the result. One test runs a table of faulty descriptions through
 * fromJson, counts what survived and plays it; the others cover clip order and length, and loading
 * by name through the Resources service. Bad input still gives a controller, so failures show in
 * the counts and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// A faulty entry costs only itself: in the "wrong field types" row the state named 3 is dropped,
// while A stays although its clip is malformed, leaving one state.
TEST(AnimatorController, BadDescriptionsLogAndKeepWhatIsUsable) {
    struct Case {
        const char* what;
        const char* text;
        size_t states, params, transitions;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"empty text", "", 0, 0, 0, "not readable"},
        {"cut short", R"({"states": [)", 0, 0, 0, "not readable"},
        {"not an object", "[1, 2]", 0, 0, 0, "not an object"},
        {"states not a list", R"({"states": 5})", 0, 0, 0, "no list of states"},
        {"wrong field types", R"({"states": [{"name": 3}, {"name": "A", "clip": {"frameRate": "x", "frames": [1, 2]}}]})",
         1, 0, 0, "no usable name"},
        {"unknown clip", R"({"states": [{"name": "A", "clip": "ghost"}]})", 1, 0, 0, "unknown clip"},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", 1, 0, 0, "declared twice"},
        {"bad parameter type", R"({"parameters": [{"name": "p", "type": "colour"}], "states": [{"name": "A"}]})",
         1, 0, 0, "unknown type"},
        {"transition to nowhere",
         R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]}]})",
         1, 1, 0, "unknown state"},
        {"condition on undeclared parameter",
         R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]}]})",
         2, 0, 0, "bad condition"},
        {"greater on a bool",
         R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "greater"}]}]})",
         2, 1, 0, "bad condition"},
        {"transition that always fires", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         2, 0, 0, "neither conditions nor exit time"},
        {"unknown default", R"({"states": [{"name": "A"}], "defaultState": "Z"})", 1, 0, 0, "default state \"Z\""},
    };
    for (const auto& c : cases) {
        App app;
        // Has to exist before fromJson runs, because the expected message is logged during
        // parsing.
        LogCapture log;
        auto ctrl = AnimatorController::fromJson(c.text, "test controller");
        ASSERT_TRUE(ctrl) << c.what;
        EXPECT_EQ(ctrl->states().size(), c.states) << c.what;
        EXPECT_EQ(ctrl->parameters().size(), c.params) << c.what;
        EXPECT_EQ(ctrl->transitions().size(), c.transitions) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        // An animator on whatever came out runs and answers queries without harm.
        auto* anim = GameObject::create("x")->addComponent<Animator>(ctrl);
        // Only one row declares t, and its transition was dropped, so the trigger must not move
        // the animator off A.
        anim->setTrigger("t");
        anim->play("A", 0, 0.f);
        for (int i = 0; i < 4; ++i) app.step(0.25);
        // With no states the name is empty; otherwise A must still be current after four steps,
        // also in the rows that declare B.
        EXPECT_EQ(anim->currentStateInfo().name, c.states ? "A" : "") << c.what;
        EXPECT_EQ(anim->currentSprite(), "") << c.what;
    }
}

TEST(AnimatorController, ClipLengthAndFirstClipOrder) {
    auto ctrl = AnimatorController::fromJson(R"({
      "clips": [{"name": "shared", "frameRate": 10, "frames": ["a", "b", "c", "d", "e"]}],
      "states": [{"name": "S", "clip": {"name": "own", "frameRate": 2, "frames": ["x"]}}, {"name": "T", "clip": "shared"}]
    })");
    // The inline clip of S counts as well, listed after the one from "clips".
    ASSERT_EQ(ctrl->animationClips().size(), 2u);
    EXPECT_EQ(ctrl->animationClips()[0].name, "shared");
    // Five frames at 10 per second last 5 / 10 = 0.5 s.
    EXPECT_FLOAT_EQ(ctrl->animationClips()[0].length(), 0.5f);
    EXPECT_EQ(ctrl->clipOf(ctrl->findState("S"))->name, "own");
    // No defaultState is given, so the first state, index 0, is taken.
    EXPECT_EQ(ctrl->defaultState(), 0);
}

TEST(AnimatorController, LoadsFromPackagedAssetsOrFallsBackToEmpty) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Anim");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load reads it.
    std::ofstream(dir.path() / "Anim" / "bf.json") << R"({"states": [{"name": "Idle"}]})";
    App app;
    app.setService(std::make_shared<Resources>(dir.str()));
    EXPECT_EQ(AnimatorController::load("Anim/bf")->states().size(), 1u);
    LogCapture log;
    // A missing asset yields an empty controller, not null: the result is dereferenced directly.
    EXPECT_TRUE(AnimatorController::load("Anim/missing")->empty());
    EXPECT_TRUE(log.contains("not found"));
}

}  // namespace
