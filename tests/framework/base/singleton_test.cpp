/*
 * Tests how the singleton bases find, create and keep their instance, and how GameBehaviour caches
 * its transform. Most tests build an App, load scene "A", place components or none, and then read
 * Instance(), checking the object returned, the log lines and the hook count. Scene loads and
 * destroy requests are followed by a step() before their effect is checked. The hook counters are
 * static and outlive each App, so the tests that check them reset them first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/GameBehaviour.h"
#include "framework/base/Singleton.h"
#include "framework/base/SingletonBehaviour.h"

using namespace engine;

// Takes the instance in its creation step (the latest created wins).
class SoloManager : public Singleton<SoloManager> {
public:
    static inline int hookRuns = 0;
    static inline bool hookSawItself = false;

protected:
    // Runs only for an instance that Instance() itself creates, not for a component placed by
    // hand.
    void OnAutoCreated() override {
        ++hookRuns;
        hookSawItself = Instance() == this;  // reading again inside the hook must not deadlock
    }
};

// Declares its own creation step, so only Instance sets the instance.
class LazyManager : public Singleton<LazyManager> {
public:
    static inline int hookRuns = 0;

protected:
    // The empty override replaces the base step that would record this object as the instance, so
    // Instance() has to search for it.
    void awake() override {}
    void OnAutoCreated() override { ++hookRuns; }
};

// The counter shows that two reads reach the same object.
class KeptService : public SingletonBehaviour<KeptService> {
public:
    int calls = 0;
};

class CachingBehaviour : public GameBehaviour {};

namespace {

// Skips objects waiting to be destroyed, so only those that will remain are counted.
int countNamed(App& app, const std::string& name) {
    int n = 0;
    for (auto& go : app.world().objects())
        if (go->name() == name && !go->isDestroyRequested()) ++n;
    return n;
}

// Leaves "A" loaded and "B" ready, so a test can change scenes with one more load and step.
void registerScenes(App& app) {
    app.scenes().registerScene("A", [] {});
    app.scenes().registerScene("B", [] {});
    app.scenes().load("A");
    app.step();
}

template <class T>
void resetHooks() {
    T::hookRuns = 0;
}

}  // namespace

TEST(Singleton, FirstReadCreatesPersistentObjectAndRunsHookOnce) {
    App app;
    registerScenes(app);
    resetHooks<SoloManager>();
    // Capturing starts before the first read, because that read writes the creation message. A
    // second read must not repeat it.
    LogCapture logs;
    SoloManager* first = SoloManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoloManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "(singleton) SoloManager");
    EXPECT_EQ(SoloManager::hookRuns, 1);
    EXPECT_TRUE(SoloManager::hookSawItself);
    EXPECT_EQ(logs.count("[Singleton] An instance of SoloManager is needed in the scene, so '(singleton) SoloManager "
                         "(GameObject)' was created with DontDestroyOnLoad."),
              1);
    // A Ref turns false once its target is destroyed, so it can show that the object survived the
    // change to "B"; a raw pointer could not.
    Ref<SoloManager> ref(first);
    app.scenes().load("B");
    app.step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(SoloManager::Instance(), first);
    EXPECT_EQ(SoloManager::hookRuns, 1);
}

// Components placed before the first read: (how many, type) -> what Instance answers and logs.
TEST(Singleton, PlacedComponentsTable) {
    struct Case {
        int placed;
        // Picks the type: true places LazyManager, false places SoloManager.
        bool ownCreationStep;
        const char* line;  // expected log fragment, or empty
    };
    // SoloManager records itself when created, so with two placed the answer is placed1 and
    // nothing needs to be searched. LazyManager leaves the instance unset, so Instance() searches:
    // one match is adopted with a message, two are reported as an error.
    const Case cases[] = {
        {1, false, ""},
        {2, false, ""},  // the latest created is the instance: no lookup, no error
        {1, true, "[Singleton] Using instance already created: placed0"},
        {2, true, "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                  "Reopening the scene might fix it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.placed) + (c.ownCreationStep ? " own" : " plain"));
        App app;
        registerScenes(app);
        resetHooks<SoloManager>();
        resetHooks<LazyManager>();
        std::vector<Component*> placed;
        for (int i = 0; i < c.placed; ++i) {
            auto* go = GameObject::create("placed" + std::to_string(i));
            placed.push_back(c.ownCreationStep ? static_cast<Component*>(go->addComponent<LazyManager>())
                                               : static_cast<Component*>(go->addComponent<SoloManager>()));
        }
        // Starts after the components are placed, so the lines captured come from the read below.
        LogCapture logs;
        Component* got = c.ownCreationStep ? static_cast<Component*>(LazyManager::Instance())
                                           : static_cast<Component*>(SoloManager::Instance());
        // With two LazyManagers either one is accepted; only SoloManager promises the last one
        // placed.
        EXPECT_NE(std::find(placed.begin(), placed.end(), got), placed.end());
        if (!c.ownCreationStep) {
            EXPECT_EQ(got, placed.back());
        }
        EXPECT_EQ(countNamed(app, "(singleton) SoloManager") + countNamed(app, "(singleton) LazyManager"), 0);
        // An instance that was found must not run the creation hook.
        EXPECT_EQ(SoloManager::hookRuns + LazyManager::hookRuns, 0);
        // Rows with an empty line make no check on the log.
        if (*c.line) {
            EXPECT_TRUE(logs.contains(c.line));
        }
        if (c.placed == 2 && c.ownCreationStep) {
            EXPECT_TRUE(logs.contains(LogLevel::Error, "[Singleton]"));
        }
    }
}

// A singleton that lived with a scene is found again once a new one exists, and made again when
// none does: destroying one must not shut the type down for the rest of the run.
TEST(Singleton, DestroyedWithSceneIsFoundOrMadeAgain) {
    for (bool nextSceneHasOne : {true, false}) {
        SCOPED_TRACE(nextSceneHasOne);
        App app;
        app.scenes().registerScene("A", [] { GameObject::create("old")->addComponent<SoloManager>(); });
        // Captures the loop variable by reference, which works because "B" is loaded within the
        // same round.
        app.scenes().registerScene("B", [&] {
            if (nextSceneHasOne) GameObject::create("new")->addComponent<SoloManager>();
        });
        app.scenes().load("A");
        app.step();
        // Held as a Ref so that its destruction with scene "A" can be seen afterwards.
        Ref<SoloManager> old(SoloManager::Instance());
        ASSERT_TRUE(old);
        EXPECT_EQ(old->gameObject()->name(), "old");
        app.scenes().load("B");
        app.step();
        EXPECT_FALSE(old);
        LogCapture logs;
        SoloManager* now = SoloManager::Instance();
        ASSERT_NE(now, nullptr);
        // Without a placed successor the instance is created again, so it carries the generated
        // name.
        EXPECT_EQ(now->gameObject()->name(), nextSceneHasOne ? "new" : "(singleton) SoloManager");
        // That warning belongs to quitting; losing an instance with its scene must not trigger it.
        EXPECT_FALSE(logs.contains("already destroyed"));
    }
    for (bool ownStep : {false, true}) {
        App app;
        registerScenes(app);
        // Destroying a duplicate alone must not shut the type down either.
        auto* a = GameObject::create("a");
        auto* b = GameObject::create("b");
        Component* keep = ownStep ? static_cast<Component*>(a->addComponent<LazyManager>())
                                  : static_cast<Component*>(a->addComponent<SoloManager>());
        Component* dup = ownStep ? static_cast<Component*>(b->addComponent<LazyManager>())
                                 : static_cast<Component*>(b->addComponent<SoloManager>());
        // For SoloManager the duplicate is the current instance, being the later one, so the next
        // read has to drop it and find the first. For LazyManager no instance is set yet, and the
        // search must find only the one that remains.
        destroy(dup);
        app.step();
        Component* got = ownStep ? static_cast<Component*>(LazyManager::Instance())
                                 : static_cast<Component*>(SoloManager::Instance());
        EXPECT_EQ(got, keep) << ownStep;
    }
}

TEST(Singleton, ReadDuringQuitOrWithoutAppIsNoneWithWarning) {
    LogCapture logs;
    bool readDuringQuit = false;
    // Starts as a non-null marker that is never dereferenced, so a null afterwards proves that the
    // handler stored its result.
    SoloManager* duringQuit = reinterpret_cast<SoloManager*>(1);
    {
        App app;
        ASSERT_NE(SoloManager::Instance(), nullptr);
        // The handler runs when the app is destroyed at the end of this block. It writes to locals
        // declared outside, which therefore outlive the app.
        app.onQuit.subscribe([&] {
            readDuringQuit = true;
            duringQuit = SoloManager::Instance();
        });
    }
    EXPECT_TRUE(readDuringQuit);
    EXPECT_EQ(duringQuit, nullptr);
    EXPECT_EQ(SoloManager::Instance(), nullptr);  // no application at all
    // One warning comes from the read during quit and one from the read with no app.
    EXPECT_EQ(logs.count("[Singleton] Instance 'SoloManager' already destroyed on application quit. Won't create "
                         "again - returning null."),
              2);
    // A later application starts afresh.
    App next;
    // The refusal must end with the old app and not stay with the type.
    EXPECT_NE(SoloManager::Instance(), nullptr);
}

TEST(SingletonBehaviour, CreatesBareNamedPersistentAndLaterCopiesRemoveThemselves) {
    App app;
    app.scenes().registerScene("A", [] {});
    app.scenes().registerScene("B", [] { GameObject::create("copy")->addComponent<KeptService>(); });
    app.scenes().load("A");
    app.step();
    KeptService* first = KeptService::Instance();
    ASSERT_NE(first, nullptr);
    // Named after the type alone, without the "(singleton)" prefix that Singleton uses.
    EXPECT_EQ(first->gameObject()->name(), "KeptService");
    app.scenes().load("B");
    app.step();
    // "B" creates a second KeptService while the first is alive. The newcomer gives way, the
    // opposite of SoloManager, where the latest one wins.
    Ref<GameObject> copy(app.world().find("copy"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getComponent<KeptService>(), nullptr);  // removed at creation, object stays
    EXPECT_EQ(KeptService::Instance(), first);
    first->calls++;
    EXPECT_EQ(KeptService::Instance()->calls, 1);
}

TEST(SingletonBehaviour, PlacedInSceneIsAdoptedAndKept) {
    App app;
    app.scenes().registerScene("A", [] { GameObject::create("placed")->addComponent<KeptService>(); });
    app.scenes().registerScene("B", [] {});
    app.scenes().load("A");
    app.step();
    KeptService* placed = KeptService::Instance();
    ASSERT_NE(placed, nullptr);
    // The placed object is used as it is; a created one would be named "KeptService".
    EXPECT_EQ(placed->gameObject()->name(), "placed");
    app.scenes().load("B");
    app.step();
    // The object came from scene "A" yet outlives it, unlike a placed SoloManager, which is
    // destroyed with its scene.
    EXPECT_EQ(KeptService::Instance(), placed);
}

TEST(GameBehaviour, CachesObjectAndTransformAndRectOnlyForUiObjects) {
    App app;
    auto* plain = GameObject::create("plain")->addComponent<CachingBehaviour>();
    EXPECT_EQ(plain->CachedObject(), plain->gameObject());
    EXPECT_EQ(plain->CachedTransform(), plain->gameObject()->transform());
    EXPECT_EQ(plain->CachedRectTransform(), nullptr);
    // Asked twice on purpose: the answer "no rect" must hold on the repeated read as well.
    EXPECT_EQ(plain->CachedRectTransform(), nullptr);
    auto* ui = GameObject::createWith<RectTransform>("ui")->addComponent<CachingBehaviour>();
    // Compared through dynamic_cast, which would give null if the transform were not a
    // RectTransform.
    EXPECT_EQ(ui->CachedRectTransform(), dynamic_cast<RectTransform*>(ui->gameObject()->transform()));
}
