/*
 * Checks which Animator triggers TestCharacterController sets as arrow keys go down and up under
 * different mode keys. The controller is built in memory with a trigger for each pose and no
 * transitions, so nothing consumes a trigger and it can be read back after the frame. Each case
 * creates its own singer and key handler, then compares the whole set of pending triggers.
 */
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/io/Json.h"
#include "round/debug/TestCharacterController.h"
#include "round/stage/Character.h"
#include "tests/support/GameTest.h"

namespace {

// Four poses times four directions give 16 names. By the cases below, the digits 0 to 3 stand for
// left, down, up and right.
std::vector<std::string> poseTriggers() {
    std::vector<std::string> out;
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
        for (int d = 0; d < 4; ++d) out.push_back(p + std::to_string(d));
    return out;
}

std::shared_ptr<const engine::AnimatorController> poseController() {
    engine::Json params = engine::Json::array();
    for (const auto& n : poseTriggers()) params.push_back({{"name", n}, {"type", "trigger"}});
    engine::Json c = {{"name", "keys"}, {"parameters", params}, {"clips", engine::Json::array()},
                      {"states", engine::Json::array({{{"name", "Idle"}}})}, {"defaultState", "Idle"},
                      {"transitions", engine::Json::array()}};
    return engine::AnimatorController::fromJsonValue(c);
}

class CharacterKeys : public GameTest {};

TEST_F(CharacterKeys, ModeKeysAndArrowsPickThePose) {
    struct Case {
        std::vector<std::string> modeKeys;
        const char* arrow;
        std::set<std::string> afterPress, afterRelease;
    };
    // With no mode key an arrow starts a long note and its release ends it, clearing the start
    // trigger. Key 1 picks Sing and key 2 MissNote, where release adds nothing and the pressed
    // trigger stays pending. The last row shows 0 undoing 1.
    const Case cases[] = {
        {{}, "down", {"SingLongStart1"}, {"SingLongEnd1"}},
        {{"1"}, "up", {"Sing2"}, {"Sing2"}},
        {{"2"}, "right", {"MissNote3"}, {"MissNote3"}},
        {{"1", "0"}, "left", {"SingLongStart0"}, {"SingLongEnd0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        auto* go = engine::GameObject::create("singer");
        auto* animator = go->addComponent<engine::Animator>(poseController());
        go->addComponent<Character>()->animator = animator;
        auto* keys = engine::GameObject::create("keys")->addComponent<TestCharacterController>();
        step();  // start(): finds the character
        ASSERT_EQ(keys->character.get(), go->getComponent<Character>());
        for (const auto& k : c.modeKeys) {
            input().pressKey(k);
            step(2);
        }
        auto pending = [&] {
            std::set<std::string> out;
            for (const auto& n : poseTriggers())
                if (animator->getBool(n)) out.insert(n);
            return out;
        };
        input().holdKey(c.arrow);
        step();
        EXPECT_EQ(pending(), c.afterPress);
        input().releaseKey(c.arrow);
        step();
        EXPECT_EQ(pending(), c.afterRelease);
        // Both objects must be gone before the next pass, whose key handler has to find the new
        // singer and not this one.
        engine::destroy(go);
        engine::destroy(keys->gameObject());
        step();
    }
}

TEST_F(CharacterKeys, NoCharacterInTheSceneDoesNothing) {
    auto* keys = engine::GameObject::create("keys")->addComponent<TestCharacterController>();
    step();
    input().holdKey("left");
    step();
    // Direct calls take the same path without a key press and must also cope with the empty
    // character reference.
    keys->PressDirection(2);
    keys->ReleaseDirection(2);
    EXPECT_FALSE(keys->character);
}

}  // namespace
