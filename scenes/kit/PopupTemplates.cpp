/*
 * Builds the popup windows as object trees in code and hands the builders over as functions, one
 * to the resources and three to a popup manager's template list. Each builder starts from the same
 * frame of root, mask, window panel and two empty texts, then stores those parts and its own
 * buttons in the popup component's fields. The buttons get no tap handler here, so the component
 * has to act on them through those fields.
 */
#include "scenes/kit/PopupTemplates.h"

#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/popup/CommonPopupWindow.h"
#include "framework/popup/MessagePopupWindows.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/sound/ClickSounds.h"
#include "scenes/kit/MenuKit.h"

using namespace engine;
using namespace menukit;

namespace {

constexpr Vector2 kWindow{880, 760};
constexpr Vector2 kButton{300, 130};
// Measured from the window's centre: the 130-high buttons span -315 to -185, inside the panel's
// lower edge at -380.
constexpr float kButtonRow = -250;

// Hands the shared parts back to a builder, which returns only `root`; the other parts hang below
// it.
struct Frame {
    GameObject* root = nullptr;
    GameObject* window = nullptr;
    ui::Image* maskImage = nullptr;
    ui::Button* mask = nullptr;
    ui::Text* title = nullptr;
    ui::Text* message = nullptr;
};

// The parts every popup shares; `P` is the popup component put on the root.
template <class P>
Frame frame(const char* name, P*& popup, float messageY = 20) {
    Frame f;
    f.root = GameObject::createWith<RectTransform>(name);
    rectOf(f.root)->stretchToParent();
    // `P` is deduced from the caller's pointer, which stays null until this line sets it, so a
    // builder must call frame() before it touches the popup.
    popup = f.root->addComponent<P>();

    // Made before the window, so the window is the later sibling and draws over it.
    GameObject* maskGo = fullScreen(f.root, "Mask");
    f.maskImage = maskGo->addComponent<ui::Image>();
    f.maskImage->color = Color(0, 0, 0, 0);
    f.mask = maskGo->addComponent<ui::Button>();
    addClickSound(maskGo);

    f.window = child(f.root, "Window", kWindow, {0, 0});
    auto* back = f.window->addComponent<ui::Image>();
    back->sprite = art("art/menus/popup/frame");
    back->color = back->sprite ? Color::white() : kPanel;
    // The panel swallows taps so they never reach the mask behind it.
    back->raycastTarget = true;

    f.title = text(f.window, "Title", "", 46, {600, 84}, {0, kWindow.y / 2 - 50}, kInk);
    f.message = text(f.window, "Message", "", 42, {740, 300}, {0, messageY}, kCream, false);
    f.message->horizontalOverflow = ui::HorizontalWrapMode::Wrap;

    popup->windowTransform = f.window->transform();
    f.window->addComponent<ShowAnimation>();
    popup->windowBackImage = f.maskImage;
    return f;
}

// The label is forced on, so one picture can serve several captions: "btnOk" carries both the OK
// and the yes text.
ui::Button* popupButton(GameObject* window, const char* name, const char* artName, const char* label, float x) {
    return button(window, name, std::string("art/menus/popup/") + artName, kButton, {x, kButtonRow}, label, nullptr,
                  true);
}

ui::Button* closeCross(GameObject* window) {
    return button(window, "BtnClose", "art/menus/popup/btnClose", {120, 120},
                  {kWindow.x / 2 - 90, kWindow.y / 2 - 150}, "X", nullptr);
}

GameObject* container(GameObject* parent, const char* name, ui::Button* b) {
    // The button hangs under its own holder so showing or hiding it leaves its layout alone.
    GameObject* holder = child(parent, name, {0, 0}, {0, 0});
    // `false` keeps the button's local position. The holder sits on the window's centre with no
    // size, so a button at (170, -250) stays where it was.
    b->transform()->setParent(holder->transform(), false);
    return holder;
}

GameObject* makeCommon() {
    CommonPopupWindow* p = nullptr;
    Frame f = frame(PopupWindowManager::kCommonPopup, p);
    GameObject* overlay = fullScreen(f.root, "OverlayBg");
    auto* overlayImage = overlay->addComponent<ui::Image>();
    overlayImage->color = Color(0, 0, 0, 0.35f);
    overlayImage->raycastTarget = false;
    // The overlay was added last, after the mask and the window. Index 1 puts it between them, so
    // it darkens the screen without covering the panel.
    overlay->transform()->setSiblingIndex(1);
    p->titleText = f.title;
    p->bodyText = f.message;
    p->overlayBg = overlay;
    p->mask = f.mask;
    p->okButton = popupButton(f.window, "BtnOk", "btnOk", CommonPopupWindow::OK_TEXT, 170);
    p->cancelButton = popupButton(f.window, "BtnCancel", "btnCancel", CommonPopupWindow::NO_TEXT, -170);
    p->xCloseButton = closeCross(f.window);
    // The holders come last because each one takes over a button that must already exist.
    p->okButtonContainer = container(f.window, "OkContainer", p->okButton.get());
    p->cancelButtonContainer = container(f.window, "CancelContainer", p->cancelButton.get());
    p->xCloseButtonContainer = container(f.window, "CloseContainer", p->xCloseButton.get());
    return f.root;
}

GameObject* makeYesNo() {
    YesNoPopupWindow* p = nullptr;
    Frame f = frame("YesNoPopupWindow", p);
    p->titleText = f.title;
    p->messageText = f.message;
    p->mask = f.mask;
    p->yesButton = popupButton(f.window, "BtnYes", "btnOk", CommonPopupWindow::YES_TEXT, 170);
    p->noButton = popupButton(f.window, "BtnNo", "btnCancel", CommonPopupWindow::NO_TEXT, -170);
    p->xCloseButton = closeCross(f.window);
    return f.root;
}

GameObject* makeSimple() {
    SimpleMessagePopupWindow* p = nullptr;
    Frame f = frame("SimpleMessagePopupWindow", p);
    p->titleText = f.title;
    p->messageText = f.message;
    p->mask = f.mask;
    p->okButton = popupButton(f.window, "BtnOk", "btnOk", CommonPopupWindow::OK_TEXT, 0);
    p->xCloseButton = closeCross(f.window);
    return f.root;
}

GameObject* makeImage() {
    ImageMessagePopupWindow* p = nullptr;
    Frame f = frame("ImageMessagePopupWindow", p, -60);
    p->titleText = f.title;
    p->messageText = f.message;
    // At -60 the default height of 300 would span -210 to 90, running into both the picture and
    // the buttons. At 140 the message spans -130 to 10, below the picture's lower edge at 40.
    rectOf(f.message->gameObject())->setSizeDelta({740, 140});
    p->mask = f.mask;
    GameObject* pictureGo = child(f.window, "Picture", {560, 240}, {0, 160});
    auto* raw = pictureGo->addComponent<ui::RawImage>();
    raw->raycastTarget = false;
    pictureGo->addComponent<ui::LayoutElement>();
    p->rawImage = raw;
    // Beside the picture's top corner, under the ribbon: never over the title.
    ui::Image* badge = picture(f.window, "NewIcon", "art/menus/popup/new", {150, 90}, {-kWindow.x / 2 + 85, kWindow.y / 2 - 150},
                               kAccent);
    // Without its art the badge is a flat accent patch, so it gets a written label.
    if (!badge->sprite) text(badge->gameObject(), "Text", "Mới", 40, {150, 90}, {0, 0}, kInk);
    p->newIcon = badge->gameObject();
    p->okButton = popupButton(f.window, "BtnOk", "btnOk", CommonPopupWindow::OK_TEXT, 0);
    p->xCloseButton = closeCross(f.window);
    return f.root;
}

}  // namespace

void registerCommonPopupPrefab(Resources& resources) {
    resources.registerPrefab(PopupWindowManager::kCommonPopup, makeCommon);
}

// Appends without looking for earlier entries, so a second call on the same manager would list
// each template twice. The names match those the builders give their root objects.
void addMessagePopupTemplates(PopupWindowManager& manager) {
    manager.popupWindowTemplateList.push_back({"YesNoPopupWindow", makeYesNo});
    manager.popupWindowTemplateList.push_back({"SimpleMessagePopupWindow", makeSimple});
    manager.popupWindowTemplateList.push_back({"ImageMessagePopupWindow", makeImage});
}
