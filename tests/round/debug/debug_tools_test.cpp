/*
 * Tests the debug helpers: the kc and sc console commands registered by DebugList, the focus
 * choice of AnimationTool and the stored setting behind SettingController. The fixture can add a
 * DebugList on its own or set up a running round with three characters. Commands change shared
 * state, namely the static notDie flag and the run's swap flag, so the checks read those rather
 * than any return value.
 */
#include "engine/io/Prefs.h"
#include "round/debug/AnimationTool.h"
#include "round/debug/DebugList.h"
#include "round/debug/SettingController.h"
#include "round/stage/Character.h"
#include "state/GameStatic.h"
#include "tests/round/round_rig.h"

using namespace round_test;

namespace {

class DebugTools : public RoundTest {
protected:
    Character* me = nullptr;
    Character* op = nullptr;
    Character* companion = nullptr;

    // The objects must be in the list before step(), since that is when the component starts and
    // hides them.
    DebugList* addDebugList(std::vector<engine::GameObject*> testObjects = {}) {
        auto* list = engine::GameObject::create("DebugList")->addComponent<DebugList>();
        for (auto* o : testObjects) list->listTestObj.emplace_back(o);
        step();
        return list;
    }
    // A round with two singers and a companion, PLAYING, with the game state present.
    void buildRoundWithSingers() {
        engine::GameObject::create("GameStatic")->addComponent<GameStatic>(run->songData);
        build({row(30, 0)});
        auto singer = [](const char* name, float x) {
            auto* go = engine::GameObject::create(name);
            go->transform()->setPosition({x, 0, 0});
            return go->addComponent<Character>();
        };
        // The three stand at x = -2, 2 and 0, so an exchange of places is visible in their
        // positions.
        me = singer("me", -2);
        op = singer("op", 2);
        companion = singer("gf", 0);
        gc->mapData->myPlayer = me;
        gc->mapData->opPlayer = op;
        gc->mapData->companionPlayer = companion;
    }
};

// Zero and positive numbers switch the flag on and negative ones switch it off, while a missing or
// unreadable number leaves it alone. Where a change is expected, the flag starts at the opposite
// value, so "kc 7" has to turn false into true.
TEST_F(DebugTools, KcSetsNoDeathByTheSignOfItsArgument) {
    addDebugList();
    struct Case { const char* line; bool before, after; };
    const Case cases[] = {{"kc 0", false, true}, {"kc -1", true, false}, {"kc 7", false, true},
                          {"kc -30", true, false}, {"kc", true, true}, {"kc x", false, false}};
    for (const Case& c : cases) {
        GameController::notDie = c.before;
        console().run(c.line);
        EXPECT_EQ(GameController::notDie, c.after) << c.line;
    }
    EXPECT_EQ(console().description("kc"), "Khong chet");
    EXPECT_EQ(console().description("sc"), "Swap Character");
}

TEST_F(DebugTools, StartHidesTestObjects) {
    auto* a = engine::GameObject::create("testA");
    auto* b = engine::GameObject::create("testB");
    addDebugList({a, b});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// With no round running there are no characters to move, and the command must still work on the
// run's flag alone.
TEST_F(DebugTools, ScOutsideARoundOnlyFlipsTheFlag) {
    addDebugList();
    ASSERT_FALSE(GameController::THIS);
    console().run("sc");
    EXPECT_TRUE(run->isSwapCharacter);
    console().run("sc");
    EXPECT_FALSE(run->isSwapCharacter);
}

TEST_F(DebugTools, ScTwiceInARoundRestoresThePlaces) {
    buildRoundWithSingers();
    addDebugList();
    const engine::Vector3 mePos = me->transform()->position(), opPos = op->transform()->position();
    console().run("sc");
    EXPECT_TRUE(run->isSwapCharacter);
    // The pointers me and op keep naming the same objects; what changes is the role each one holds
    // in mapData.
    EXPECT_EQ(gc->mapData->myPlayer.get(), op);
    EXPECT_EQ(gc->mapData->opPlayer.get(), me);
    console().run("sc");
    EXPECT_FALSE(run->isSwapCharacter);
    EXPECT_EQ(gc->mapData->myPlayer.get(), me);
    EXPECT_NEAR(me->transform()->position().x, mePos.x, 1e-4);
    EXPECT_NEAR(op->transform()->position().x, opPos.x, 1e-4);
}

TEST_F(DebugTools, RegistrationAcrossSceneReloadsRunsEachCommandOnce) {
    // Every pass registers the commands again and then destroys the list. None is left when the
    // commands run below, so they can't depend on a living DebugList.
    for (int reload = 0; reload < 3; ++reload) {
        DebugList* list = addDebugList();
        engine::destroy(list->gameObject());
        step();
    }
    // The commands outlive the scene's list and act once per call.
    ASSERT_TRUE(console().hasCommand("sc"));
    console().run("sc");
    EXPECT_TRUE(run->isSwapCharacter);
    console().run("kc 0");
    EXPECT_TRUE(GameController::notDie);
}

TEST_F(DebugTools, FocusCharacterByIndex) {
    buildRoundWithSingers();
    auto* tool = engine::GameObject::create("tool")->addComponent<AnimationTool>();
    struct Case { int index; Character* want; };
    // Index 0 is the companion and 1 the player's own singer; the other values tried, 5 and -1
    // included, fall to the opponent.
    const Case cases[] = {{0, companion}, {1, me}, {2, op}, {5, op}, {-1, op}};
    for (const Case& c : cases) {
        // Cleared for each row, because several rows in succession expect the opponent and a
        // leftover value would hide a call that did nothing.
        gc->focusedCharacter = nullptr;
        tool->FocusCharacter(c.index);
        EXPECT_EQ(gc->focusedCharacter.get(), c.want) << c.index;
    }
    tool->PlaySound(nullptr);  // no clip: nothing, no crash
}

TEST_F(DebugTools, DisplayOpponentNotesSetting) {
    auto& prefs = engine::Prefs::current();
    EXPECT_TRUE(SettingController::isDisplayOpNote());  // no key stored
    struct Case { int stored; bool shown; };
    // Only values above zero count as shown: 2 does and -1 doesn't, so this is not a plain test
    // for nonzero.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, false}}) {
        prefs.setInt("isDisplayOpNote", c.stored);
        EXPECT_EQ(SettingController::isDisplayOpNote(), c.shown) << c.stored;
    }
    SettingController::setIsDisplayOpNote(true);
    // The default of 9 is neither 0 nor 1, so the check can't pass unless the setter really stored
    // a value.
    EXPECT_EQ(prefs.getInt("isDisplayOpNote", 9), 1);
    SettingController::setIsDisplayOpNote(false);
    EXPECT_EQ(prefs.getInt("isDisplayOpNote", 9), 0);
}

}  // namespace
