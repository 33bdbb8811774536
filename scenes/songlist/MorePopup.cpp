/*
 * Puts one button in the top bar and registers a popup template whose panel lists further menu
 * actions. build() runs with the scene and hands the popup manager only a factory; a tap on the
 * button asks the manager for the window and shows it. The callbacks hold Ref handles and test
 * them for null at tap time, since they may run long after the objects were set up.
 */
#include "scenes/songlist/MorePopup.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/popup/PopupWindowManager.h"
#include "menus/songlist/MainUI.h"
#include "menus/songlist/MorePopupWindow.h"
#include "scenes/songlist/SongListWidgets.h"

using namespace engine;
using namespace songlist_widgets;

namespace more_popup {

namespace {

constexpr Vector2 kPanelSize{900, 1300};
constexpr float kItemWidth = 640;
// Measured up from the window's centre: the top edge is at 650, so the first item's centre lies
// 230 below it.
constexpr float kFirstItemY = 420;  // under the title ribbon
// Between the back button and the music toggle, 30 px clear of each.
constexpr float kOpenButtonX = -270;

GameObject* buildPanel(Ref<MainUI> ui) {
    GameObject* root = GameObject::createWith<RectTransform>("MorePopupWindow");
    rectOf(root)->stretchToParent();
    auto* popup = root->addComponent<MorePopupWindow>();
    Ref<MorePopupWindow> popupRef(popup);
    auto close = [popupRef] {
        if (MorePopupWindow* p = popupRef.get()) p->Hide(false);
    };

    GameObject* maskGo = fullScreen(root, "Mask");
    auto* mask = maskGo->addComponent<ui::Image>();
    // Fully transparent, yet the image still gives the whole screen a surface to tap, so a tap
    // beside the window closes it.
    mask->color = Color(0, 0, 0, 0);
    onTap(maskGo, close);
    popup->windowBackImage = mask;

    GameObject* window = uiChild(root, "Window", kPanelSize, {0, 0});
    image(window, "morePanel", kPlum);  // catches taps, so a tap on the panel keeps it open
    popup->windowTransform = window->transform();
    window->addComponent<ShowAnimation>();
    label(window, "Title", kTitle, 56, {700, 100}, {0, kPanelSize.y / 2 - 86}, kInk);

    // Each button closes the panel first, so what it opens (the how-to-play pages) is on top.
    using Action = void (MainUI::*)();
    // Paired with kItems by index, so both must change together. A new item without an action here
    // would leave a null member pointer for its tap to call.
    const Action actions[kItems.size()] = {&MainUI::openStore,       &MainUI::contactSupport, &MainUI::OpenDevSite,
                                           &MainUI::showLeaderBoard, &MainUI::showTutorial,   &MainUI::quitGame};
    for (size_t k = 0; k < kItems.size(); ++k) {
        // The last item gets the quit look by position alone; keep quitGame last.
        const bool quit = k + 1 == kItems.size();
        const float y = kFirstItemY - static_cast<float>(k) * (kItemHeight + kItemGap);
        GameObject* item = uiChild(window, kItems[k].name, {kItemWidth, kItemHeight}, {0, y});
        image(item, quit ? "btnMoreQuit" : "btnMoreItem", quit ? kRose : kPlum);
        label(item, "Label", kItems[k].label, 44, {kItemWidth - 80, 100}, {0, 4}, quit ? kInk : kCream);
        const Action action = actions[k];
        onTap(item, [popupRef, ui, action] {
            if (MorePopupWindow* p = popupRef.get()) p->Hide(false);
            if (MainUI* m = ui.get()) (m->*action)();
        });
    }
    // One step below the last item. Each added item moves this button down, while the panel's
    // bottom edge stays at -650.
    const float closeY = kFirstItemY - static_cast<float>(kItems.size()) * (kItemHeight + kItemGap);
    GameObject* closeButton = uiChild(window, kCloseButton, {360, kItemHeight}, {0, closeY});
    image(closeButton, "btnUnlockClose", kPlum);
    label(closeButton, "Label", "Đóng", 44, {300, 100}, {0, 4}, kCream);
    onTap(closeButton, close);
    return root;
}

}  // namespace

void build(GameObject* root, float topBarY, PopupWindowManager* popups, MainUI* mainUi) {
    Ref<MainUI> ui(mainUi);
    GameObject* open = uiChild(root, kOpenButton, {120, 120}, {kOpenButtonX, 0});
    anchorTop(open, topBarY);
    image(open, "btnMore", kPlum);
    // Checked after the button is drawn, so without a manager it is still visible but has no tap
    // handler.
    if (!popups) {
        Log::warning("more popup: no popup manager in the scene; \"BtnMore\" does nothing");
        return;
    }
    popups->popupWindowTemplateList.push_back({"MorePopupWindow", [ui] { return buildPanel(ui); }});
    Ref<PopupWindowManager> popupsRef(popups);
    onTap(open, [popupsRef] {
        PopupWindowManager* m = popupsRef.get();
        if (MorePopupWindow* panel = m ? m->Get<MorePopupWindow>() : nullptr) panel->Show();
    });
}

}  // namespace more_popup
