/*
 * Checks the stack of scene names behind the back button: when a scene change pushes, pops or
 * clears it, and how it can be rewound without loading anything. Stub scenes, each with a fresh
 * controller, stand for the real ones. The history is shared by all controllers, so tests write it
 * directly before a call and compare it afterwards. The same changes raise a loading overlay that
 * the next scene's start takes down, even when its popup set-up throws. Escape closing the back
 * popup is covered too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/loading/SceneLoading.h"
#include "framework/popup/MessagePopupWindows.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "tests/framework/ScreenFixture.h"

namespace {

using engine::GameObject;
using History = std::vector<std::string>;

// Stub scenes that each carry a scene controller. "SceneTitle" exists only when asked for: the
// game has no scene of that name.
struct SceneHistory : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        // A name that is not registered here, such as "Nowhere" or "Gone", is a scene that cannot
        // be loaded.
        for (const char* name : {"A", "B", "C", "X"}) stub(name);
        // The history is reached through the class and outlives a scene and its controller, so it
        // is emptied before and after a test to keep one from leaking into the next.
        SceneControllerBase::sceneHistory().clear();
    }
    void TearDown() override {
        SceneControllerBase::sceneHistory().clear();
        ScreenTest::TearDown();
    }
    void stub(const std::string& name) {
        app().scenes().registerScene(name, [] { GameObject::create("Controller")->addComponent<SceneControllerBase>(); });
    }
    // Loads directly and not through ChangeScene, so a test can choose its starting scene whatever
    // the history holds. The two frames let the scene load and its controller start.
    void enter(const std::string& name) {
        app().scenes().load(name);
        step(2);
    }
    // A load brings a new controller, so the pointer has to be fetched again after each enter.
    SceneControllerBase* controller() { return app().world().findObjectOfType<SceneControllerBase>(); }
    std::string active() { return app().scenes().activeSceneName(); }
    bool overlayShown() {
        SceneLoading* s = SceneLoading::Instance();
        // An overlay that has been asked to hide counts as down already, even while it is still
        // shown.
        return s && s->shown() && !s->hidePending();
    }
};

TEST_F(SceneHistory, ChangesAndGoingBack) {
    enum class Call { Change, ChangeNoHistory, Back };
    struct Row {
        const char* what;
        History before;
        const char* in;
        Call call;
        const char* target;
        bool titleExists;
        History after;
        const char* landsIn;
        bool result;
    } rows[] = {
        {"first change records where it came from", {}, "A", Call::Change, "B", false, {"A"}, "B", true},
        {"back pops the scene it returns to", {"A"}, "B", Call::Back, "", false, {}, "A", true},
        {"a change on top of history pushes", {"X"}, "A", Call::Change, "B", false, {"X", "A"}, "B", true},
        {"a change to the top pops it", {"X"}, "A", Call::Change, "X", false, {}, "X", true},
        {"without history the stack stays", {"X"}, "A", Call::ChangeNoHistory, "B", false, {"X"}, "B", true},
        // The game has no "SceneTitle": going back from an empty history changes nothing.
        {"back with no history and no title scene", {}, "A", Call::Back, "", false, {}, "A", false},
        {"a missing scene changes nothing", {"X"}, "A", Call::Change, "Nowhere", false, {"X"}, "A", false},
        {"back to a missing scene changes nothing", {"Gone"}, "A", Call::Back, "", false, {"Gone"}, "A", false},
        // From here on a "SceneTitle" is registered.
        {"the title root clears the history", {"X", "A"}, "B", Call::Change, "SceneTitle", true, {}, "SceneTitle", true},
        {"a root clears it without history too", {"X"}, "A", Call::ChangeNoHistory, "SceneTitle", true, {}, "SceneTitle",
         true},
    };
    // The order of the rows matters: a registered "SceneTitle" stays registered for the rest of
    // the test, so the rows that need it missing come first.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.titleExists) stub("SceneTitle");
        enter(r.in);
        ASSERT_EQ(active(), r.in);
        runFor(0.5);  // the overlay of the load before is down
        // Set after the load, so the row starts from exactly this stack.
        SceneControllerBase::sceneHistory() = r.before;
        SceneControllerBase* c = controller();
        ASSERT_NE(c, nullptr);
        bool result = false;
        switch (r.call) {
            case Call::Change: result = c->ChangeScene(r.target, true); break;
            // Without history nothing is pushed, so {"X"} stays {"X"} on the way from A to B; a
            // root scene as target still clears the stack.
            case Call::ChangeNoHistory: result = c->ChangeScene(r.target, false); break;
            case Call::Back: result = c->OnClickBack(); break;
        }
        EXPECT_EQ(result, r.result);
        // Compared before any frame runs: the stack changes inside the call, while the active
        // scene is checked only after the frames below.
        EXPECT_EQ(SceneControllerBase::sceneHistory(), r.after);
        // Only a change that happens covers the screen; the next scene's start uncovers it.
        EXPECT_EQ(overlayShown(), r.result);
        step(2);
        EXPECT_EQ(active(), r.landsIn);
        runFor(0.5);
        EXPECT_FALSE(overlayShown());
    }
}

// Rewinding pops names until the wanted one has been popped too. {"A", "B", "C"} with "B" loses C
// and B and leaves {"A"}. If that empties the stack, "SceneMyPage" is put in, both for "A" in
// {"A", "B"} and for a name that is not there; a root name leaves it empty instead.
TEST_F(SceneHistory, BackToHistoryRewindsWithoutLoading) {
    struct Row {
        const char* what;
        History before;
        const char* name;
        History after;
    } rows[] = {
        {"a name not in the history empties it, then my page", {"A", "B"}, "Q", {"SceneMyPage"}},
        {"the bottom entry pops everything, then my page", {"A", "B"}, "A", {"SceneMyPage"}},
        {"a middle entry pops down to it, itself included", {"A", "B", "C"}, "B", {"A"}},
        {"a root name leaves the history empty", {"A"}, "SceneTitle", {}},
    };
    enter("C");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SceneControllerBase::sceneHistory() = r.before;
        SceneControllerBase::BackToHistory(r.name);
        EXPECT_EQ(SceneControllerBase::sceneHistory(), r.after);
        // Gives a load that was wrongly requested the time to happen; the scene must still be C.
        step(2);
        EXPECT_EQ(active(), "C");
    }
}

TEST_F(SceneHistory, EscapeClosesTheBackPopupOnce) {
    app().scenes().registerScene("P", [] {
        GameObject* root = GameObject::create("Controller");
        auto* c = root->addComponent<SceneControllerBase>();
        auto* m = GameObject::create("Popups")->addComponent<PopupWindowManager>();
        // Only the manager is told about the controller; the controller has to find the manager by
        // itself at start.
        m->sceneController = c;
        m->popupWindowTemplateList.push_back({"SimpleMessagePopupWindow", [] {
                                                  // Made without a window panel, so the popup opens
                                                  // without a slide to wait for.
                                                  GameObject* go = GameObject::create("SimpleMessagePopupWindow");
                                                  go->addComponent<SimpleMessagePopupWindow>();
                                                  return go;
                                              }});
    });
    enter("P");
    SceneControllerBase* c = controller();
    PopupWindowManager* m = c->getPopupWindowManager();
    ASSERT_NE(m, nullptr) << "found in the scene at start";
    EXPECT_TRUE(m->isInitialized);

    // An escape with no popup open must pass without effect.
    input().pressKey("escape");
    step(2);
    EXPECT_FALSE(c->backPopup) << "nothing to close";

    auto* popup = m->Get<SimpleMessagePopupWindow>();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    popup->onCloseCb.add([&] { ++closed; });
    popup->Show("Notice", "Hello");
    EXPECT_EQ(c->backPopup.get(), popup);
    input().pressKey("escape");
    step(2);
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(c->backPopup);
    // With the popup closed and the slot empty, another escape must not close it again, so the
    // count stays 1.
    input().pressKey("escape");
    step(2);
    EXPECT_EQ(closed, 1);
}

// A popup set-up that throws must not keep the scene covered.
TEST_F(SceneHistory, ThrowingPopupSetUpStillUncoversTheScene) {
    struct Throwing : PopupWindowManager {
        void Initialize() override { throw std::runtime_error("broken template list"); }
    };
    app().scenes().registerScene("T", [] {
        auto* c = GameObject::create("Controller")->addComponent<SceneControllerBase>();
        auto* m = GameObject::create("Popups")->addComponent<Throwing>();
        m->sceneController = c;
        // Linked by hand, so the controller already has the throwing manager when it starts.
        c->popupWindowManager = m;
    });
    enter("A");
    controller()->ChangeScene("T", false);
    // Without an overlay at this point the last check would pass without proving anything.
    ASSERT_TRUE(overlayShown());
    step(2);
    runFor(0.5);
    EXPECT_EQ(active(), "T");
    EXPECT_FALSE(overlayShown());
}

}  // namespace
