/*
 * Binds four buttons to stored actions and refills the message box on each Show. Initialize has to
 * run before clicks can arrive, since it does the binding. Show replaces the texts, actions and
 * container visibility, then hands over to BasePopupWindow::Show for the slide and registration. A
 * click looks up the action stored at that moment, so later shows need no new binding.
 */
#include "framework/popup/CommonPopupWindow.h"

#include <utility>

#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/popup/PopupButtons.h"

using namespace engine;

void CommonPopupWindow::Initialize() {
    // Each click handler checks this Ref first, so a click after the popup is gone does nothing.
    Ref<CommonPopupWindow> self(this);
    popupbuttons::bind(okButton, [self] { if (self) self->OnOkClicked(); });
    popupbuttons::bind(cancelButton, [self] { if (self) self->OnCancelClicked(); });
    popupbuttons::bind(mask, [self] { if (self) self->OnMaskClicked(); });
    popupbuttons::bind(xCloseButton, [self] { if (self) self->OnXCloseClicked(); });
    if (GameObject* bg = overlayBg.get()) bg->setActive(false);
    BasePopupWindow::Initialize();
}

void CommonPopupWindow::Show(const std::string& title, const std::string& body, std::function<void()> onOK,
                             std::function<void()> onCancel, std::function<void()> onMask,
                             std::function<void()> onXClose, const std::string& okTextKey,
                             const std::string& cancelTextKey, bool pushBackKey, bool showOverlayBg) {
    for (auto [label, words] : {std::pair{titleText.get(), &title}, std::pair{bodyText.get(), &body}})
        if (label) {
            label->text = *words;
            // Fitted after the assignment so that it works on the new words.
            textfit::fit(*label);
        }
    if (GameObject* bg = overlayBg.get()) bg->setActive(showOverlayBg);

    // onOK is tested before the move below, which may leave it empty.
    if (GameObject* c = okButtonContainer.get()) c->setActive(static_cast<bool>(onOK));
    onOkClicked = std::move(onOK);
    if (!okTextKey.empty()) popupbuttons::setLabel(okButton, okTextKey);

    if (GameObject* c = cancelButtonContainer.get()) c->setActive(static_cast<bool>(onCancel));
    onCancelClicked = std::move(onCancel);
    if (!cancelTextKey.empty()) popupbuttons::setLabel(cancelButton, cancelTextKey);

    if (GameObject* c = xCloseButtonContainer.get()) c->setActive(static_cast<bool>(onXClose));
    // The mask has no container to toggle; without an action its taps do nothing.
    onMaskClicked = std::move(onMask);
    onXCloseClicked = std::move(onXClose);
    BasePopupWindow::Show(pushBackKey);
}

void CommonPopupWindow::OnOkClicked() {
    // Calling an empty std::function throws, so a missing action is skipped.
    if (onOkClicked) onOkClicked();
}
void CommonPopupWindow::OnCancelClicked() {
    if (onCancelClicked) onCancelClicked();
}
void CommonPopupWindow::OnMaskClicked() {
    if (onMaskClicked) onMaskClicked();
}
void CommonPopupWindow::OnXCloseClicked() {
    if (onXCloseClicked) onXCloseClicked();
}
