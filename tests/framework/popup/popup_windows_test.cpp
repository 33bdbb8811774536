/*
 * Takes popups through their life: built from a named template, set up, shown, slid into place,
 * hidden, destroyed and built again. The fixture links one scene controller and one
 * PopupWindowManager, and the tests ask that manager for popups by type. Showing a popup also
 * registers it as the controller's back popup, so several tests check both sides. Tests move time
 * on with step and runFor, and the slide and its open handlers depend on that time, while closing
 * takes effect within the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/popup/CommonPopupWindow.h"
#include "framework/popup/MessagePopupWindows.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "tests/framework/ScreenFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// A popup that counts its set-ups.
struct CountingPopup : BasePopupWindow {
    int initialized = 0;
    void Initialize() override {
        // The base set-up still runs, so apart from the count this behaves like a plain popup.
        ++initialized;
        BasePopupWindow::Initialize();
    }
};
// The four types below add nothing; they exist to be distinct, because the manager picks a popup
// by its type. Unlisted has no template at all, and WrongKind gets one only inside its own test.
struct OtherPopup : BasePopupWindow {};
struct PanelLess : BasePopupWindow {};
struct WrongKind : BasePopupWindow {};
struct Unlisted : BasePopupWindow {};

// Adds the two parts the slide works on: a window that moves and a back image whose alpha changes.
// Both become children of the root, and the popup is told about them through its fields.
GameObject* withPanel(GameObject* root, BasePopupWindow* p) {
    GameObject* window = GameObject::createWith<RectTransform>("Window");
    window->transform()->setParent(root->transform(), false);
    p->windowTransform = window->transform();
    GameObject* back = GameObject::createWith<RectTransform>("Back");
    back->transform()->setParent(root->transform(), false);
    p->windowBackImage = back->addComponent<engine::ui::Image>();
    return root;
}

// P has to derive from BasePopupWindow, as withPanel writes to its fields. With panel false those
// fields stay unset, which is the case PanelLess covers.
template <class P>
GameObject* makePopup(const char* name, bool panel = true) {
    GameObject* root = GameObject::createWith<RectTransform>(name);
    P* p = root->addComponent<P>();
    return panel ? withPanel(root, p) : root;
}

// Returns the button and not its object, since callers store it straight in a popup field and
// press it later.
engine::ui::Button* addButton(GameObject* parent, const char* name) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    go->addComponent<engine::ui::Image>();
    return go->addComponent<engine::ui::Button>();
}

struct Popups : ScreenTest {
    SceneControllerBase* controller = nullptr;
    PopupWindowManager* manager = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        controller = GameObject::create("Controller")->addComponent<SceneControllerBase>();
        manager = GameObject::createWith<RectTransform>("Popups")->addComponent<PopupWindowManager>();
        // This link and the template list below must be filled before the frames at the end of
        // SetUp, during which the manager is initialised.
        manager->sceneController = controller;
        // Each entry is a factory and not a finished object, so a popup that was destroyed can be
        // built again from the same entry.
        manager->popupWindowTemplateList = {
            {"CountingPopup", [] { return makePopup<CountingPopup>("CountingPopup"); }},
            {"OtherPopup", [] { return makePopup<OtherPopup>("OtherPopup"); }},
            {"PanelLess", [] { return makePopup<PanelLess>("PanelLess", false); }},
            {"SimpleMessagePopupWindow", [] {
                 GameObject* root = makePopup<SimpleMessagePopupWindow>("SimpleMessagePopupWindow");
                 auto* p = root->getComponent<SimpleMessagePopupWindow>();
                 // The button is made and linked inside the factory, so each copy gets its own; a
                 // rebuilt popup would otherwise have none to press.
                 p->okButton = addButton(root, "BtnOk");
                 return root;
             }},
            {"ImageMessagePopupWindow", [] {
                 GameObject* root = makePopup<ImageMessagePopupWindow>("ImageMessagePopupWindow");
                 GameObject* pic = GameObject::createWith<RectTransform>("Picture");
                 pic->transform()->setParent(root->transform(), false);
                 root->getComponent<ImageMessagePopupWindow>()->rawImage = pic->addComponent<engine::ui::RawImage>();
                 return root;
             }},
            {"YesNoPopupWindow", [] {
                 GameObject* root = makePopup<YesNoPopupWindow>("YesNoPopupWindow");
                 auto* p = root->getComponent<YesNoPopupWindow>();
                 p->yesButton = addButton(root, "BtnYes");
                 p->noButton = addButton(root, "BtnNo");
                 return root;
             }},
        };
        step(2);  // the controller's start initialises the manager it finds
    }
    template <class T>
    T* get() {
        // Answers null when no usable template exists for T.
        return manager->Get<T>();
    }
};

TEST_F(Popups, OpenAndCloseHandlersFireOnce) {
    auto* p = get<CountingPopup>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "made hidden";
    EXPECT_FLOAT_EQ(p->windowTransform->localPosition().y, BasePopupWindow::TOP_Y);
    int opened = 0, closed = 0;
    p->onOpenCb.add([&] { ++opened; });

    p->Show();
    EXPECT_TRUE(p->IsOpen);
    // The slide lasts more than 0.4 s and at most 0.6 s: the handler has not run here, but has run
    // after 0.2 s more, with the window at rest at y 0.
    runFor(0.4);
    EXPECT_EQ(opened, 0) << "fires when the slide ends";
    runFor(0.2);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(p->windowTransform->localPosition().y, 0.f, 1e-3);
    EXPECT_NEAR(p->windowBackImage->color.a, BasePopupWindow::BACKGROUND_ALPHA, 1e-3);

    p->Show();  // the list was emptied: nothing runs again
    runFor(0.6);
    EXPECT_EQ(opened, 1);

    for (bool immediately : {true, false}) {
        SCOPED_TRACE(immediately ? "Hide(true)" : "Hide(false)");
        closed = 0;
        // Added anew in each round, because a close uses up the handlers as an opening does.
        p->onCloseCb.add([&] { ++closed; });
        p->Show();
        p->Hide(immediately);
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "closing is instant";
        EXPECT_FALSE(p->IsOpen);
        EXPECT_EQ(closed, 1);
        // Hiding a popup that is already closed must not report a second close.
        p->Hide(immediately);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(Popups, HideAndASecondShowStopTheSlide) {
    auto* p = get<CountingPopup>();
    int opened = 0;
    p->onOpenCb.add([&] { ++opened; });
    p->Show();
    runFor(0.25);
    p->Hide(false);
    // With the 0.25 s before the Hide this is far beyond the length of a slide, so one that was
    // still running would have fired by now.
    runFor(1.0);
    EXPECT_EQ(opened, 0) << "never on a closed popup";
    EXPECT_FALSE(p->sliding());

    // The open handler is still waiting: the Hide stopped the slide without running or dropping
    // it, so it fires at the end of this opening.
    p->Show();
    runFor(0.3);
    p->Show();  // restarts from the top
    EXPECT_FLOAT_EQ(p->windowTransform->localPosition().y, BasePopupWindow::TOP_Y);
    // 0.6 s have passed since the first of these two Shows but only 0.3 s since the second. A
    // slide that had not restarted would have ended and made opened 1.
    runFor(0.3);
    EXPECT_EQ(opened, 0);
    runFor(0.3);
    EXPECT_EQ(opened, 1);
}

TEST_F(Popups, WithoutAPanelOpensAtOnceAndClosesTheSameWay) {
    auto* p = get<PanelLess>();
    ASSERT_NE(p, nullptr);
    int opened = 0, closed = 0;
    p->onOpenCb.add([&] { ++opened; });
    p->onCloseCb.add([&] { ++closed; });
    p->Show();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(controller->backPopup.get(), p);
    runFor(1.0);
    // The open handler belongs to the end of the slide, and without a window there is no slide, so
    // opened stays 0 although the popup is open. The close handler does not depend on the panel
    // and still fires.
    EXPECT_EQ(opened, 0);
    p->Hide(false);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->IsOpen);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(controller->backPopup);
}

TEST_F(Popups, InitialiserCases) {
    int ran = 0, replaced = 0;
    // Both registrations come before the first Get, so only the later one is left when the popup
    // is built.
    manager->SetInitializer<CountingPopup>([&](CountingPopup*) { ++replaced; });
    manager->SetInitializer<CountingPopup>([&](CountingPopup* p) {
        ++ran;
        EXPECT_EQ(p->initialized, 1) << "runs right after the first set-up";
    });
    auto* a = get<CountingPopup>();
    auto* b = get<CountingPopup>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->initialized, 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(replaced, 0) << "a second registration replaces the first";
    EXPECT_EQ(a->manager.get(), manager);

    // Takes the place of the earlier initialiser but waits for the next build. The count goes from
    // 1 to 2 only after the destroy and the third kind of Get below, on a new popup whose own
    // set-up count is 1.
    manager->SetInitializer<CountingPopup>([&](CountingPopup*) { ++ran; });
    get<CountingPopup>();
    EXPECT_EQ(ran, 1) << "registered after the first Get: never runs";

    // Destroyed with its scene object: the next Get builds and sets up a new one.
    engine::destroy(a->gameObject());
    step();
    auto* c = get<CountingPopup>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->initialized, 1);
    EXPECT_EQ(ran, 2) << "the pending initialiser runs on the rebuilt popup";
}

TEST_F(Popups, RebuiltPopupHasLiveButtons) {
    auto* p = get<SimpleMessagePopupWindow>();
    engine::destroy(p->gameObject());
    step();
    p = get<SimpleMessagePopupWindow>();
    // No ok action was ever given to this copy, so the press has only the closing to do.
    p->Show("Notice", "again");
    p->okButton->press();
    EXPECT_FALSE(p->IsOpen) << "ok is bound on the new copy";
}

TEST_F(Popups, BadTemplatesAreLoggedAndAnswerNone) {
    // A wrong component: nothing stored, the stray copy goes.
    manager->addTemplate({"WrongKind", [] { return makePopup<OtherPopup>("WrongKind"); }});
    EXPECT_EQ(get<WrongKind>(), nullptr);
    step();
    EXPECT_EQ(liveNamed("WrongKind"), 0);
    // The failed Get must leave no entry behind, or a later Get could be answered with a popup of
    // the wrong type.
    EXPECT_EQ(manager->windowsByType.size(), 0u);

    EXPECT_EQ(get<Unlisted>(), nullptr);

    // A second template of a name: the first stays.
    EXPECT_FALSE(manager->addTemplate({"CountingPopup", [] { return makePopup<OtherPopup>("Impostor"); }}));
    // Had the second template won, its OtherPopup component would not match the type asked for and
    // this would be null, as with WrongKind above.
    EXPECT_NE(get<CountingPopup>(), nullptr);
}

TEST_F(Popups, MissingManagerOrControllerIsSkipped) {
    // Fetched while the links are whole, because building goes through the manager. The controller
    // link is cut first, then the popup's own link to the manager.
    auto* p = get<CountingPopup>();
    manager->sceneController.reset();
    p->Show();
    runFor(0.6);
    p->Hide(false);
    EXPECT_FALSE(p->IsOpen);
    p->manager.reset();
    p->Show();
    EXPECT_TRUE(p->IsOpen);
    p->Hide(false);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(Popups, HidingOneClearsTheBackPopupAndHideAllSkipsDeadOnes) {
    auto* a = get<CountingPopup>();
    auto* b = get<OtherPopup>();
    a->Show();
    b->Show();
    EXPECT_EQ(controller->backPopup.get(), b) << "the latest shown is the back popup";
    // b is still open and is the one registered, yet hiding a clears the slot.
    a->Hide(false);
    EXPECT_FALSE(controller->backPopup) << "whichever popup was registered";

    a->Show();
    engine::destroy(b->gameObject());
    step();
    // The manager has handed out both popups and b is now destroyed, so HideAll has to pass over b
    // and still close a.
    manager->HideAll();
    EXPECT_FALSE(a->IsOpen);
}

TEST_F(Popups, MessagePopupsButtons) {
    auto* simple = get<SimpleMessagePopupWindow>();
    int oks = 0;
    simple->Show("Notice", "first", [&] { ++oks; }, true);
    simple->okButton->press();
    EXPECT_FALSE(simple->IsOpen);
    EXPECT_EQ(oks, 1);
    simple->Show("Notice", "second");  // the short form keeps the earlier ok action
    simple->okButton->press();
    // The second message brought no action, so going from 1 to 2 shows that the first one's action
    // ran again.
    EXPECT_EQ(oks, 2);

    auto* yesNo = get<YesNoPopupWindow>();
    int yes = 0;
    yesNo->Show("Question", "Sure?", [&] { ++yes; }, nullptr);
    yesNo->yesButton->press();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(yesNo->IsOpen) << "yes leaves closing to its action";
    yesNo->noButton->press();
    EXPECT_FALSE(yesNo->IsOpen) << "no without an action closes";

    auto* image = get<ImageMessagePopupWindow>();
    for (const char* none : {"", "0"}) {
        // Switched on beforehand, so finding it off afterwards proves that Show did it, in the
        // second round too.
        image->rawImage->gameObject()->setActive(true);
        image->Show("Notice", "no picture", none, false);
        EXPECT_FALSE(image->rawImage->gameObject()->activeSelf()) << "'" << none << "' loads nothing";
        image->Hide(false);
    }
}

TEST_F(Popups, CommonPopupShowsTheButtonsItIsGiven) {
    // Built by hand and not in a factory, because the test needs the parts themselves.
    GameObject* root = makePopup<CommonPopupWindow>("CommonPopupWindow");
    auto* p = root->getComponent<CommonPopupWindow>();
    auto holder = [&](const char* name) {
        GameObject* h = GameObject::createWith<RectTransform>(name);
        h->transform()->setParent(root->transform(), false);
        return h;
    };
    p->okButtonContainer = holder("Ok");
    p->cancelButtonContainer = holder("Cancel");
    p->xCloseButtonContainer = holder("Close");
    p->okButton = addButton(p->okButtonContainer.get(), "BtnOk");
    engine::GameObject* label = GameObject::createWith<RectTransform>("Text");
    label->transform()->setParent(p->okButton->transform(), false);
    // Starts with the default caption, so the other caption passed to Show can be seen to replace
    // it.
    label->addComponent<engine::ui::Text>()->text = CommonPopupWindow::OK_TEXT;
    p->cancelButton = addButton(p->cancelButtonContainer.get(), "BtnCancel");
    p->xCloseButton = addButton(p->xCloseButtonContainer.get(), "BtnClose");
    p->mask = addButton(root, "Mask");
    GameObject* body = holder("Body");
    p->bodyText = body->addComponent<engine::ui::Text>();
    root->setActive(false);
    // Hands out the one object built above, which is why Get must answer p itself. It could not
    // serve a rebuild after a destroy.
    manager->addTemplate({"CommonPopupWindow", [root] { return root; }});
    ASSERT_EQ(get<CommonPopupWindow>(), p);

    int ok = 0, mask = 0;
    // Only ok and the mask get an action here; the cancel and close holders are therefore switched
    // off.
    p->Show(CommonPopupWindow::NOTICE_TITLE, "Body text", [&] { ++ok; }, nullptr, [&] { ++mask; }, nullptr, "Đồng ý");
    EXPECT_TRUE(p->okButtonContainer->activeSelf());
    EXPECT_FALSE(p->cancelButtonContainer->activeSelf());
    EXPECT_FALSE(p->xCloseButtonContainer->activeSelf());
    EXPECT_EQ(p->BodyText()->text, "Body text");
    EXPECT_EQ(label->getComponent<engine::ui::Text>()->text, "Đồng ý");
    p->okButton->press();
    p->mask->press();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(mask, 1);
    EXPECT_TRUE(p->IsOpen) << "no click hides by itself";
}

}  // namespace
