/*
 * Checks a pool that moves objects between a used list and a free list. add() enters an object as
 * used, release() appends it to the free list, and get() takes the oldest free one, activates it
 * and marks it used again. Destroyed objects leave dead references behind, which get() must pass
 * over.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "round/RecyclePool.h"

using engine::GameObject;
using engine::Ref;

namespace {

class RecyclePoolTest : public ::testing::Test {
protected:
    GameObject* make(const char* name) { return GameObject::create(name); }
    // Declared before the pool, so the engine is built first and torn down last, after the pool's
    // references are gone.
    engine::App app;
    RecyclePool pool;
};

TEST_F(RecyclePoolTest, EmptyPoolAnswersNone) {
    EXPECT_EQ(pool.get(), nullptr);
    EXPECT_TRUE(pool.freeList.empty());
    EXPECT_TRUE(pool.usedList.empty());
}

TEST_F(RecyclePoolTest, ReleasedObjectsComeBackOldestFirstAndActive) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    GameObject* c = make("c");
    for (auto* o : {a, b, c}) pool.add(o);
    // The second argument, false, deactivates the object; left out, the object keeps its active
    // state.
    pool.release(a, false);
    pool.release(b, false);
    pool.release(c);  // leaves it active
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(pool.usedList.empty());
    for (auto* expected : {a, b, c}) {
        GameObject* got = pool.get();
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(got->activeSelf());
    }
    // Taking the objects out has moved them back to the used list, which leaves nothing for a
    // fourth request.
    EXPECT_EQ(pool.usedList.size(), 3u);
    EXPECT_EQ(pool.get(), nullptr);
}

TEST_F(RecyclePoolTest, DeadHeadsAreSkipped) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    GameObject* c = make("c");
    for (auto* o : {a, b, c}) {
        pool.add(o);
        pool.release(o, false);
    }
    engine::destroy(a);
    // Destruction takes effect with the step, and from then on the pool's reference to a is dead.
    app.step();
    EXPECT_EQ(pool.get(), b);
    engine::destroy(c);
    app.step();
    EXPECT_EQ(pool.get(), nullptr);
    // The dead entry of c was dropped during the search, so it does not pile up in the list.
    EXPECT_TRUE(pool.freeList.empty());
}

TEST_F(RecyclePoolTest, ReleaseAllDeactivatesAndAppendsInOrder) {
    GameObject* old = make("old");
    pool.add(old);
    pool.release(old, false);
    GameObject* a = make("a");
    GameObject* b = make("b");
    pool.add(a);
    pool.add(b);
    pool.releaseAll();
    // Objects released together keep the order they were added in and queue behind old, which was
    // free before them.
    EXPECT_TRUE(pool.usedList.empty());
    ASSERT_EQ(pool.freeList.size(), 3u);
    EXPECT_EQ(pool.freeList[0].get(), old);
    EXPECT_EQ(pool.freeList[1].get(), a);
    EXPECT_EQ(pool.freeList[2].get(), b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// The lists empty at once, while the objects themselves go with the next step; the two Refs watch
// for that without keeping them alive.
TEST_F(RecyclePoolTest, DestroyAllEmptiesBothListsWithinTheFrame) {
    Ref<GameObject> used(make("used"));
    Ref<GameObject> spare(make("spare"));
    pool.add(used.get());
    pool.add(spare.get());
    pool.release(spare.get(), false);
    pool.destroyAll();
    EXPECT_TRUE(pool.usedList.empty());
    EXPECT_TRUE(pool.freeList.empty());
    app.step();
    EXPECT_FALSE(used);
    EXPECT_FALSE(spare);
}

// The object was not added first, so there is no used entry to remove, and it still joins the free
// list.
TEST_F(RecyclePoolTest, ReleaseOfAnUnknownObjectStillFreesIt) {
    GameObject* a = make("a");
    pool.release(a);
    EXPECT_EQ(pool.freeList.size(), 1u);
    EXPECT_EQ(pool.get(), a);
}

// A round takes and gives back objects every frame for minutes: the free list keeps its
// oldest-first order however long that goes on.
TEST_F(RecyclePoolTest, TakingAndGivingBackForLongKeepsTheOrder) {
    GameObject* objects[] = {make("a"), make("b"), make("c"), make("d")};
    for (auto* o : objects) {
        pool.add(o);
        pool.release(o, false);
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* got = pool.get();
        ASSERT_EQ(got, objects[i % 4]) << "take " << i;
        if (i % 7 == 3) {  // now and then two are out at once
            GameObject* next = pool.get();
            ASSERT_EQ(next, objects[(i + 1) % 4]);
            pool.release(got, false);
            pool.release(next, false);
            // Two objects were taken in this turn, so the index moves on twice. At i = 3 the takes
            // are d and a; i then becomes 5, and objects[1], b, is indeed next.
            ++i;
        } else {
            pool.release(got, false);
        }
        ASSERT_EQ(pool.freeList.size(), 4u);
        ASSERT_TRUE(pool.usedList.empty());
    }
}

}  // namespace
