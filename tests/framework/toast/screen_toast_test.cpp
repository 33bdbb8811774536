/*
 * Shows toasts through ToastManager in small scenes built in code and follows each one from its
 * place under the ToastHolder back into the pool. SetUp() loads a scene with a holder before a
 * test asks for the manager, and newest() finds a toast as the holder's last child. The expected
 * times and positions come from a rise of 50 units, from -400 to -350, over 2.5 s of game time,
 * after which the toast is pooled and the callback runs.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/toast/Toast.h"
#include "framework/toast/ToastHolder.h"
#include "framework/toast/ToastManager.h"
#include "tests/framework/ScreenFixture.h"

using namespace engine;

namespace {

// Registered as a scene builder, so every load of the scene makes a new canvas and a new holder.
GameObject* makeHolderScene() {
    GameObject* canvas = GameObject::createWith<RectTransform>("Canvas");
    canvas->addComponent<ui::CanvasScaler>();
    canvas->addComponent<ui::Canvas>();
    GameObject* holder = GameObject::createWith<RectTransform>("ToastHolder");
    holder->transform()->setParent(canvas->transform(), false);
    holder->addComponent<ToastHolder>();
    return holder;
}

class ToastTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        app().scenes().registerScene("WithHolder", [] { makeHolderScene(); });
        app().scenes().registerScene("Bare", [] {});
        app().scenes().load("WithHolder");
        step();
    }
    ToastManager& manager() { return *ToastManager::Instance(); }
    static float y(GameObject* go) { return static_cast<RectTransform*>(go->transform())->anchoredPosition().y; }
    // The toast object the last call placed under the holder.
    GameObject* newest() {
        Transform* h = ToastHolder::Instance()->transform();
        return h->getChild(h->childCount() - 1)->gameObject();
    }
};

TEST_F(ToastTest, RisesFiftyThenGoesBackBeforeTheCallback) {
    int available = -1;
    bool wasActive = true;
    // Filled in only after showToast() returns. The callback may use it because it captures by
    // reference and runs frames later.
    GameObject* shown = nullptr;
    manager().showToast("Unlock song success!", false, [&] {
        available = manager().toastPool().available(manager().poolName());
        wasActive = shown->activeSelf();
    });
    shown = newest();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FLOAT_EQ(y(shown), -400.f);
    EXPECT_EQ(shown->getComponent<Toast>()->textLabel->text, "Unlock song success!");
    // Half of 2.5 s. Out-quad gives 1 - 0.5 * 0.5 = 0.75 of the way, which is about -362.5 and
    // lies between the two bounds.
    runFor(1.25);
    EXPECT_GT(y(shown), -375.f);  // out-quad: more than half way at half time
    EXPECT_LT(y(shown), -350.f);
    runFor(1.3);
    EXPECT_FLOAT_EQ(y(shown), -350.f);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(available, 1);
    EXPECT_FALSE(wasActive);
}

TEST_F(ToastTest, TwoInOneFrameAreTwoObjectsNewestOnTop) {
    manager().showToast("a");
    GameObject* first = newest();
    manager().showToast("b");
    GameObject* second = newest();
    EXPECT_NE(first, second);
    // Later siblings are drawn over earlier ones, so the higher index puts the second toast on
    // top.
    EXPECT_GT(second->transform()->siblingIndex(), first->transform()->siblingIndex());
    EXPECT_TRUE(first->activeSelf());
    runFor(2.6);
    EXPECT_EQ(manager().toastPool().available(manager().poolName()), 2);
}

TEST_F(ToastTest, FramesTheLabelInRealTimeWhilePaused) {
    Time::setTimeScale(0);
    manager().showToast("paused");
    GameObject* toast = newest();
    // Read before any frame runs, as the base for the frame size: the label plus 10 in each
    // direction.
    Vector2 label = static_cast<RectTransform*>(toast->getComponent<Toast>()->textLabel->transform())->sizeDelta();
    step(3);
    Vector2 size = static_cast<RectTransform*>(toast->transform())->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, label.x + 10.f);
    EXPECT_FLOAT_EQ(size.y, label.y + 10.f);
    // Longer than a whole toast, but the rise follows game time, which stands still: the toast
    // stays at its start and is not pooled.
    runFor(3.0);
    EXPECT_FLOAT_EQ(y(toast), -400.f);
    EXPECT_TRUE(toast->activeSelf());
    // The time scale is global state, so it is put back for the tests that follow.
    Time::setTimeScale(1);
}

TEST_F(ToastTest, NoHolderLogsAndRunsNoCallback) {
    app().scenes().load("Bare");
    step();
    // The last scene's holder is gone with it.
    EXPECT_EQ(ToastHolder::Instance(), nullptr);
    LogCapture log;
    bool ran = false;
    manager().showToast("x", false, [&] { ran = true; });
    // Outlasts a full toast, so a callback that was merely delayed would have run by now.
    runFor(3.0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Can not find toast holder. Please add one"));
    EXPECT_FALSE(ran);
}

TEST_F(ToastTest, ToastsThatDiedWithTheirSceneAreNotHandedOut) {
    manager().showToast("first");
    runFor(2.6);
    // The reload below proves something only if a toast is waiting in the pool beforehand.
    ASSERT_EQ(manager().toastPool().available(manager().poolName()), 1);
    app().scenes().load("WithHolder");  // reloads: the old holder and its pooled toast go
    step();
    EXPECT_EQ(manager().toastPool().available(manager().poolName()), 0);
    bool done = false;
    manager().showToast("again", false, [&] { done = true; });
    // The new holder starts empty, so its single child must be a toast made for it and not one
    // from the old scene.
    ASSERT_EQ(ToastHolder::Instance()->transform()->childCount(), 1);
    GameObject* toast = newest();
    EXPECT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(toast->transform()->parent(), ToastHolder::Instance()->transform());
    runFor(2.6);
    EXPECT_TRUE(done);
}

TEST_F(ToastTest, AManagerPlacedInASceneIsAdoptedWhenFirstAskedFor) {
    app().scenes().registerScene("WithManager", [] {
        makeHolderScene();
        GameObject::create("SceneToasts")->addComponent<ToastManager>();
    });
    app().scenes().load("WithManager");
    step();
    // Its creation did not make it the instance: the first read finds it and keeps it.
    LogCapture log;
    // Must be the first read of the instance in this test, because that read does the adopting and
    // writes the log line.
    ToastManager* m = ToastManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "SceneToasts");
    EXPECT_TRUE(log.contains(LogLevel::Info, "[Singleton] Using instance already created: SceneToasts"));
    // Leaving the scene would normally destroy its objects; the same pointer afterwards shows that
    // adoption made the manager persistent.
    app().scenes().load("Bare");
    step();
    EXPECT_EQ(ToastManager::Instance(), m);
}

TEST_F(ToastTest, TemplateWithoutTextStillFinishes) {
    Resources::current().registerPrefab("Toast", [] {
        GameObject* go = GameObject::createWith<RectTransform>("Toast");
        go->addComponent<Toast>();
        return go;
    });
    // The manager is made here, so even its first pooled toast comes from the bare template.
    LogCapture log;
    bool done = false;
    manager().showToast("plain", false, [&] { done = true; });
    runFor(2.6);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no text"));
    // The missing label is logged as an error, but the toast still runs its course and calls back.
    EXPECT_TRUE(done);
}

}  // namespace
