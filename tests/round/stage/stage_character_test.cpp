/*
 * Tests how stage characters answer notes and beats, how two of them trade places, and how long
 * the stage waits for an animation. Animator controllers are built from JSON in memory with just
 * the parameters a case needs, so the tests can see what a character does when a trigger is not
 * declared. There are no transitions, so a trigger that was set stays pending and can be read back
 * as the result of a call. Most checks call the character or the map directly and use step() only
 * to start or clear away objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/gfx/SpriteRenderer.h"
#include "round/chart/BPMTick.h"
#include "round/stage/Character.h"
#include "round/stage/ImageScaleTick.h"
#include "round/stage/MapData.h"
#include "state/LevelController.h"
#include "tests/support/GameTest.h"

using engine::Color;
using engine::GameObject;
using engine::Json;
using engine::Vector3;

namespace {

// The full set of 33 triggers: Idle, and four kinds of pose for each of eight directions.
std::vector<std::string> allTriggers() {
    std::vector<std::string> out{"Idle"};
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
        for (int d = 0; d < 8; ++d) out.push_back(p + std::to_string(d));
    return out;
}

// An animator with poses for directions 0 to 3 only, which forces the fallback from 4 to 7 onto
// the lower four.
std::vector<std::string> lanesOnly() {
    std::vector<std::string> out{"Idle", "IdleSpeed"};
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
        for (int d = 0; d < 4; ++d) out.push_back(p + std::to_string(d));
    return out;
}

std::vector<std::string> everything() {
    auto out = allTriggers();
    out.push_back("IdleSpeed");
    return out;
}

// A controller declaring `params` ("IdleSpeed" as a float, the rest as triggers) with one idle
// state whose clip has `idleFrames` frames at 12 fps (0 frames: no clip) and the given speed.
std::shared_ptr<const engine::AnimatorController> controller(const std::vector<std::string>& params,
                                                             int idleFrames = 6, float speed = 1.f) {
    // Every parameter gets a default of 1.0, so an IdleSpeed that nobody has written reads as 1.
    Json p = Json::array();
    for (const auto& n : params)
        p.push_back({{"name", n}, {"type", n == "IdleSpeed" ? "float" : "trigger"}, {"default", 1.0}});
    Json state = {{"name", "Idle"}, {"speed", speed}};
    Json clips = Json::array();
    // With no frames the clip list stays empty and the state names no clip. Otherwise the clip
    // lasts frames / 12 seconds, so the usual 6 frames take 0.5 s.
    if (idleFrames > 0) {
        std::vector<std::string> frames(idleFrames, "f");
        clips.push_back({{"name", "Idle"}, {"frames", frames}, {"frameRate", 12}});
        state["clip"] = "Idle";
    }
    Json c = {{"name", "test"}, {"parameters", p}, {"clips", clips}, {"states", Json::array({state})},
              {"defaultState", "Idle"}, {"transitions", Json::array()}};
    return engine::AnimatorController::fromJsonValue(c);
}

std::shared_ptr<engine::Sprite> picture() {
    auto img = std::make_shared<engine::Image>();
    img->width = 100;
    img->height = 200;
    img->rgba.assign(100 * 200 * 4, 255);
    return engine::Sprite::fromImage(img);
}

// Deliberately not white, so a character that went back to plain white instead of its own colour
// would fail.
const Color kBase{0.9f, 0.8f, 0.7f, 1.f};

class StageCharacterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = GameObject::create("LevelController")->addComponent<LevelController>();
    }

    // The renderer is given its colour before Character is added, because the character must
    // already hold it as baseColor when this returns, with no frame run in between.
    Character* make(const std::vector<std::string>& params, const char* name = "singer", int idleFrames = 6) {
        auto* go = GameObject::create(name);
        auto* body = go->addComponent<engine::SpriteRenderer>();
        body->sprite = picture();
        body->color = kBase;
        auto* animator = go->addComponent<engine::Animator>(controller(params, idleFrames));
        auto* c = go->addComponent<Character>();
        c->animator = animator;
        // This shared_ptr points at the clip but shares ownership of the whole controller, so the
        // clip can't vanish while the character holds it. The guard also keeps front() away from
        // an empty clip list.
        if (idleFrames > 0) c->idleClip = std::shared_ptr<const engine::AnimationClip>(
                                animator->controller(), &animator->controller()->animationClips().front());
        return c;
    }

    // Reading a trigger with getBool leaves it set, so this can be called without changing the
    // outcome. The hasParameter check comes first since many cases declare only some of the names.
    static std::set<std::string> pending(Character* c) {
        std::set<std::string> out;
        for (const auto& n : allTriggers())
            if (c->animator->hasParameter(n) && c->animator->getBool(n)) out.insert(n);
        return out;
    }

    LevelController* level = nullptr;
};

enum class Call { Sing, LongStart, LongEnd, Miss };
enum class Tint { Base, Miss };

// The rows pin down two steps in order. On a swapped stage the outer directions of each group of
// four trade places (0 with 3, 4 with 7) while 1 stays. Then, if the animator lacks that trigger,
// a sing or long call drops by 4. So swapped direction 4 becomes 7 and then 3 with lanesOnly(),
// and 7 becomes 4 and then 0. Directions -1 and 9 set no trigger, yet the tint still follows the
// call.
TEST_F(StageCharacterTest, CallsToTriggersAndTint) {
    struct Case {
        bool swapped;
        std::vector<std::string> declared;
        Call call;
        int direction;
        std::set<std::string> triggers;
        Tint tint;  // each call starts from the miss tint
    } cases[] = {
        {false, everything(), Call::Sing, 0, {"Sing0"}, Tint::Base},
        {true, everything(), Call::Sing, 0, {"Sing3"}, Tint::Base},
        {true, everything(), Call::Sing, 4, {"Sing7"}, Tint::Base},
        {true, everything(), Call::Sing, 1, {"Sing1"}, Tint::Base},
        {true, lanesOnly(), Call::Sing, 4, {"Sing3"}, Tint::Base},
        {false, lanesOnly(), Call::Sing, 6, {"Sing2"}, Tint::Base},
        {false, {}, Call::Sing, 0, {}, Tint::Base},
        {false, everything(), Call::Sing, -1, {}, Tint::Base},
        {false, everything(), Call::LongStart, 1, {"SingLongStart1"}, Tint::Base},
        {true, lanesOnly(), Call::LongStart, 7, {"SingLongStart0"}, Tint::Base},
        {false, everything(), Call::LongEnd, 2, {"SingLongEnd2"}, Tint::Miss},
        {true, lanesOnly(), Call::LongEnd, 7, {"SingLongEnd0"}, Tint::Miss},
        {false, everything(), Call::Miss, 2, {"MissNote2"}, Tint::Miss},
        {true, everything(), Call::Miss, 7, {"MissNote4"}, Tint::Miss},
        {false, lanesOnly(), Call::Miss, 6, {}, Tint::Miss},  // no fallback for a miss
        {false, everything(), Call::Miss, 9, {}, Tint::Miss},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << i++);
        level->isSwapCharacter = c.swapped;
        Character* ch = make(c.declared);
        ASSERT_EQ(ch->baseColor, kBase);
        // A long pose from before: every long call clears it, a short one leaves it.
        if (ch->animator->hasParameter("SingLongEnd3")) ch->animator->setTrigger("SingLongEnd3");
        // Starting from the miss tint shows which calls really write the base colour: Sing and
        // SingLongStart do, while SingLongEnd leaves the tint it finds.
        ch->bodyRenderer->color = ch->colorChangeWhenMiss;
        switch (c.call) {
            case Call::Sing: ch->Sing(c.direction); break;
            case Call::LongStart: ch->SingLongStart(c.direction); break;
            case Call::LongEnd: ch->SingLongEnd(c.direction); break;
            case Call::Miss: ch->MissNote(c.direction); break;
        }
        std::set<std::string> expected = c.triggers;
        const bool longCall = c.call == Call::LongStart || c.call == Call::LongEnd;
        // The leftover pose is expected only where it was declared and so could be set above.
        // Losing it after a short call, or keeping it after a long one, fails the comparison.
        if (!longCall && ch->animator->hasParameter("SingLongEnd3")) expected.insert("SingLongEnd3");
        EXPECT_EQ(pending(ch), expected);
        EXPECT_EQ(ch->bodyRenderer->color, c.tint == Tint::Base ? kBase : Color::rgb255(85, 40, 193));
        engine::destroy(ch->gameObject());
        // Runs a frame so the destroyed character is gone before the next case makes its own.
        step();
    }
}

// The expected speed is clip length x bpm / 60 x scale. Six frames at 12 fps last 0.5 s, so 120
// bpm gives 1, 60 bpm gives 0.5, and scale 2 at 120 bpm gives 2. With a bpm of zero or below, or
// without a clip, there is no usable ratio and the parameter keeps its old value.
TEST_F(StageCharacterTest, IdleSpeedFitsOneClipToOneBeat) {
    struct Case {
        int idleFrames;  // at 12 fps; 0: no idle clip
        float scale;
        int bpm;
        bool declared;
        float expected;  // the "IdleSpeed" value after the beat; 0.25 is the value set before it
    } cases[] = {
        {6, 1, 120, true, 1.f},
        {6, 1, 60, true, 0.5f},
        {6, 2, 120, true, 2.f},
        {6, 1, 0, true, 0.25f},
        {6, 1, -30, true, 0.25f},
        {0, 1, 120, true, 0.25f},
        {6, 1, 120, false, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idleFrames << " frames, x" << c.scale << ", " << c.bpm << " bpm");
        auto params = allTriggers();
        if (c.declared) params.push_back("IdleSpeed");
        Character* ch = make(params, "idler", c.idleFrames);
        ch->idleSpeedScale = c.scale;
        // A value that no row computes and that differs from the default of 1, so "left alone"
        // can't be mistaken for "set".
        if (c.declared) ch->animator->setFloat("IdleSpeed", 0.25f);
        ch->bodyRenderer->color = ch->colorChangeWhenMiss;
        ch->Tick(c.bpm);
        EXPECT_TRUE(ch->animator->getBool("Idle"));
        if (c.declared) {
            EXPECT_FLOAT_EQ(ch->animator->getFloat("IdleSpeed"), c.expected);
        }
        // Guards the field itself, since a division by a bpm of 0 would leave infinity or NaN
        // there even if the animator never received it.
        EXPECT_TRUE(std::isfinite(ch->idleSpeed));
        EXPECT_EQ(ch->bodyRenderer->color, kBase);
        engine::destroy(ch->gameObject());
        step();
    }
}

// Compares with a small tolerance because mirrored and scaled positions pick up float rounding.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(StageCharacterTest, SwapPlacesFeetAndSwappingTwiceRestores) {
    auto* stage = GameObject::create("stage");
    auto* map = stage->addComponent<MapData>();
    Character* me = make(everything(), "me");
    Character* op = make(everything(), "op");
    for (auto [c, x, order, scale] : {std::tuple{me, 2.6f, 20, 1.2f}, std::tuple{op, -2.6f, 10, 1.f}}) {
        c->transform()->setLocalPosition({x, 3.2f, 0});
        c->transform()->setLocalScale({scale, scale, 1});
        c->SetSortingOrder(order);
        // An off-centre foot: the mirror moves it.
        auto* foot = GameObject::create("foot");
        foot->transform()->setParent(c->transform(), false);
        foot->transform()->setLocalPosition({0.4f, -1.9f, 0});
        c->footTranform = foot->transform();
    }
    map->myPlayer = me;
    map->opPlayer = op;
    // Taken before the first swap, as both later checks measure against the starting layout.
    const Vector3 myFoot = me->GetFootPosition(), opFoot = op->GetFootPosition();
    const Vector3 myPos = me->transform()->position(), opPos = op->transform()->position();

    map->SwapCharacter();
    EXPECT_EQ(map->myPlayer.get(), op);
    EXPECT_EQ(map->opPlayer.get(), me);
    expectNear(me->GetFootPosition(), opFoot);
    expectNear(op->GetFootPosition(), myFoot);
    // The mirror flips the sign of x only and keeps the character's own size. The swap also writes
    // z as 0, which a second swap does not turn back into 1.
    expectNear(me->transform()->localScale(), {-1.2f, 1.2f, 0});
    EXPECT_EQ(me->GetSortingOrder(), 10);
    EXPECT_EQ(op->GetSortingOrder(), 20);

    // Mirroring twice must cancel out, so positions, x signs and drawing orders all return to
    // where they began.
    map->SwapCharacter();
    EXPECT_EQ(map->myPlayer.get(), me);
    expectNear(me->transform()->position(), myPos);
    expectNear(op->transform()->position(), opPos);
    expectNear(me->transform()->localScale(), {1.2f, 1.2f, 0});
    expectNear(op->transform()->localScale(), {1.f, 1.f, 0});
    EXPECT_EQ(me->GetSortingOrder(), 20);
    EXPECT_EQ(op->GetSortingOrder(), 10);
}

TEST_F(StageCharacterTest, BeatsIdleEachCharacterOnceAndReachLateReceivers) {
    auto* map = GameObject::create("stage")->addComponent<MapData>();
    Character* me = make(everything(), "me");
    Character* op = make(everything(), "op");
    map->myPlayer = me;
    map->opPlayer = op;
    map->companionPlayer = op;  // the lesson's companion is the opponent
    // The same character fills two roles here but is listed once; a second entry would make it
    // take each beat twice.
    EXPECT_EQ(map->BeatCharacters(), (std::vector<Character*>{me, op}));

    auto* clock = GameObject::create("clock")->addComponent<BPMTick>();
    clock->bpm = 120;
    step();  // the clock has started before the stage hands its receivers over
    auto* prop = GameObject::create("prop");
    // The z scale starts at 1, so finding 0 at the end proves that the pulse wrote the scale.
    prop->transform()->setLocalScale({2, 2, 1});
    auto* pulse = prop->addComponent<ImageScaleTick>();
    pulse->scale = {3, 3};
    map->listTick.push_back(prop);
    map->ConnectBeats(*clock);
    // Sends the beat by hand, so the result doesn't depend on how much time the clock has counted.
    clock->DispatchTick(120);
    EXPECT_TRUE(me->animator->getBool("Idle"));
    EXPECT_TRUE(op->animator->getBool("Idle"));
    EXPECT_FLOAT_EQ(op->animator->getFloat("IdleSpeed"), 1.f);
    // The decoration took the beat: its pulse started from rest.
    EXPECT_EQ(prop->transform()->localScale().z, 0.f);
}

// The wait is clip length divided by state speed, so 0.5 s at speed 2 is 0.25 s. Speed 0 would
// make it endless, so the answer is 0 with a warning, as it is for a state without a clip. A
// caller can therefore wait for the result without hanging.
TEST_F(StageCharacterTest, AnimationWaitIsFiniteForEveryObject) {
    struct Case {
        int frames;  // at 12 fps; 0: no clip
        float speed;
        float seconds;
        bool warned;
    } cases[] = {
        {6, 1, 0.5f, false},
        {6, 2, 0.25f, false},
        {6, 0, 0.f, true},
        {0, 1, 0.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at speed " << c.speed);
        // A fresh capture for each case, so a warning from an earlier row can't satisfy a later
        // one.
        engine::LogCapture log;
        auto* go = GameObject::create("intro");
        go->addComponent<engine::Animator>(controller({}, c.frames, c.speed));
        EXPECT_FLOAT_EQ(MapData::AnimationSeconds(go), c.seconds);
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "not waited for"), c.warned);
    }
    // An object without an animator and a null object both give 0, so callers need no check of
    // their own.
    EXPECT_EQ(MapData::AnimationSeconds(GameObject::create("no animator")), 0.f);
    EXPECT_EQ(MapData::AnimationSeconds(nullptr), 0.f);
}

}  // namespace
