#include "tests/round/round_rig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Resources.h"
#include "round/chart/MusicPlayer.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/effects/TouchEffect.h"

using namespace round_test;

namespace {

class RoundEffects : public RoundTest {
protected:
    static constexpr const char* kBurst = "TestBurst";
    const std::vector<engine::Color> laneColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    MusicPlayer* player = nullptr;

    void SetUp() override {
        RoundTest::SetUp();
        engine::installAudio(app(), {});
        auto colors = laneColors;
        engine::Resources::current().registerPrefab(kBurst, [colors] { return buildTouchEffect(colors); });
        build({row(30, 0)});
        gc->touchEffectPrefab = kBurst;
        player = music->gameObject()->addComponent<MusicPlayer>();
        music->musicPlayer = player;
        gc->gameState = GameState::PLAYING;
    }

    std::vector<TouchEffect*> bursts() { return app().world().findObjectsOfType<TouchEffect>(); }
    float vocalVolume() const { return player->vocalSource->volume(); }
};

// A PERFECT hit plays a burst at the box in its lane's colour; other ratings play none.
TEST_F(RoundEffects, PerfectHitPlaysABurstInItsLaneColour) {
    struct Case { float d; int lane; bool burst; };
    const Case cases[] = {{0.f, 0, true}, {0.5f, 2, true}, {-1.f, 3, true}, {1.5f, 1, false}, {3.f, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("d " + std::to_string(c.d) + " lane " + std::to_string(c.lane));
        for (TouchEffect* e : bursts()) e->particle->Stop();
        BoxBase* box = boxAt(c.d, 1.6f, false, c.lane);
        const engine::Vector3 at = box->transform()->position();
        ASSERT_TRUE(box->touchedBox(-c.d));
        TouchEffect* playing = nullptr;
        for (TouchEffect* e : bursts())
            if (e->particle->isPlaying()) playing = e;
        EXPECT_EQ(playing != nullptr, c.burst);
        if (playing) {
            EXPECT_EQ(playing->particle->startColor, laneColors[static_cast<size_t>(c.lane)]);
            EXPECT_EQ(playing->transform()->position(), at);
            step();
            EXPECT_GT(playing->particle->aliveCount(), 0);
            // The burst starts as the pooled object is enabled; its sparks still fly in this lane's colour.
            const engine::Color lane = laneColors[static_cast<size_t>(c.lane)];
            for (auto* spark : playing->gameObject()->getComponentsInChildren<engine::SpriteRenderer>()) {
                EXPECT_EQ(spark->color.r, lane.r);  // (they fade as they fly)
                EXPECT_EQ(spark->color.g, lane.g);
                EXPECT_EQ(spark->color.b, lane.b);
            }
        }
        box->endMoving();
    }
    // Each burst goes back to the pool a second later and is taken again by the next PERFECT.
    runFor(1.1);
    EXPECT_EQ(gc->touchEffectPool.usedList.size(), 0u);
    const size_t free = gc->touchEffectPool.freeList.size();
    ASSERT_GT(free, 0u);
    boxAt(0.f, 1.6f, false, 1)->touchedBox(0);
    EXPECT_EQ(gc->touchEffectPool.usedList.size(), 1u);
    EXPECT_EQ(gc->touchEffectPool.freeList.size(), free - 1);
}

// The vocal track goes quiet when a box reaches the line untouched after a missed box, whether
// that box is still falling, back in its pool, or its object already carries a later box.
TEST_F(RoundEffects, VocalMuteFollowsThePreviousBoxById) {
    enum class Prev { Falling, Pooled, Reused };
    struct Case {
        Prev prev;
        bool prevHit;
        bool boxHit;
        bool muted;
        const char* what;
    };
    const Case cases[] = {
        {Prev::Falling, false, false, true, "missed, still falling"},
        {Prev::Pooled, false, false, true, "missed, back in the pool"},
        {Prev::Reused, false, false, true, "missed, object reused"},
        {Prev::Pooled, true, false, false, "hit, back in the pool"},
        {Prev::Reused, true, false, false, "hit, object reused"},
        {Prev::Pooled, false, true, false, "the box itself was hit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc->boxSquarePool.destroyAll();  // the next box released is the one handed back
        BoxBase* prev = boxAt(-3.f, 1.6f, false, 0);
        if (c.prevHit) {
            ASSERT_TRUE(prev->touchedBox(3.f));
        }
        BoxBase* box = nullptr;
        if (c.prev == Prev::Reused) {
            prev->endMoving();
            box = boxAt(0.f, 1.6f, false, 1);
            ASSERT_EQ(box, prev) << "the pool hands the same object back";
        } else {
            box = boxAt(0.f, 1.6f, false, 1);
            box->previousBox = prev;
            prev->nextBox = box;
            if (c.prev == Prev::Pooled) prev->endMoving();
        }
        if (c.boxHit) {
            ASSERT_TRUE(box->touchedBox(0.f));
        }
        player->SetVolume(true, 1);
        gc->onBoxReachLine(*box);
        EXPECT_EQ(vocalVolume(), c.muted ? 0.f : 1.f);
    }
    // The round's first box has no previous box.
    gc->boxCount = 0;
    gc->replay();
    BoxBase* first = boxAt(0.f);
    ASSERT_EQ(first->boxID, 1);
    player->SetVolume(true, 1);
    gc->onBoxReachLine(*first);
    EXPECT_EQ(vocalVolume(), 1.f);
}

}  // namespace
