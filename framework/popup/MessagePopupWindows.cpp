/*
 * Wires and fills three message popups: a question with separate yes and no actions, a plain
 * notice, and a notice with a downloaded picture. Initialize binds the buttons; Show then writes
 * the texts, sets what differs per call and hands over to BasePopupWindow::Show. Clicks come back
 * through the On... methods, most of which simply hide the popup. A control that a template lacks
 * is skipped.
 */
#include "framework/popup/MessagePopupWindows.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "framework/fit/UIHelper.h"
#include "framework/popup/PopupButtons.h"

using namespace engine;

namespace Tesvarn::GameComponent::Common::UI::PopupWindow {

namespace {
void setText(const Ref<ui::Text>& t, const std::string& s) {
    if (ui::Text* text = t.get()) {
        text->text = s;
        textfit::fit(*text);
    }
}
}  // namespace

void YesNoPopupWindow::Initialize() {
    // The handlers hold a Ref and test it at the click, so a click after the popup is destroyed
    // does nothing. They read the stored actions only then, which lets each Show change them
    // without binding again.
    Ref<YesNoPopupWindow> self(this);
    popupbuttons::bind(yesButton, [self] { if (self) self->OnYesClicked(); });
    popupbuttons::bind(noButton, [self] { if (self) self->OnNoClicked(); });
    popupbuttons::bind(mask, [self] { if (self) self->OnCloseClicked(); });
    popupbuttons::bind(xCloseButton, [self] { if (self) self->OnCloseClicked(); });
    BasePopupWindow::Initialize();
}

void YesNoPopupWindow::Show(const std::string& _title, const std::string& _msg, std::function<void()> _yesAction,
                            std::function<void()> _noAction, bool pushBackKey) {
    setText(titleText, _title);
    setText(messageText, _msg);
    onYesClicked = std::move(_yesAction);
    onNoClicked = std::move(_noAction);
    BasePopupWindow::Show(pushBackKey);
}

void YesNoPopupWindow::OnYesClicked() {
    // Does not hide the popup: it stays open unless the action closes it.
    if (onYesClicked) onYesClicked();
}

void YesNoPopupWindow::OnNoClicked() {
    if (onNoClicked)
        onNoClicked();
    else
        Hide(false);
}

void YesNoPopupWindow::OnCloseClicked() { Hide(false); }

void SimpleMessagePopupWindow::Initialize() {
    Ref<SimpleMessagePopupWindow> self(this);
    for (auto* b : {&okButton, &mask, &xCloseButton}) popupbuttons::bind(*b, [self] { if (self) self->OnOkClicked(); });
    BasePopupWindow::Initialize();
}

void SimpleMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, bool pushBackKey) {
    setText(titleText, _title);
    setText(messageText, _msg);
    BasePopupWindow::Show(pushBackKey);
}

void SimpleMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, std::function<void()> onOk,
                                    bool pushBackKey) {
    Ref<SimpleMessagePopupWindow> self(this);
    // Replaces the handler bound in Initialize, so Initialize has to run first or it would
    // overwrite this one. The mask and the cross keep theirs and close without running onOk.
    popupbuttons::bind(okButton, [self, onOk = std::move(onOk)] {
        if (self) self->OnOkClicked();
        if (onOk) onOk();
    });
    Show(_title, _msg, pushBackKey);
}

void SimpleMessagePopupWindow::OnOkClicked() { Hide(false); }

void ImageMessagePopupWindow::Initialize() {
    Ref<ImageMessagePopupWindow> self(this);
    for (auto* b : {&okButton, &mask, &xCloseButton}) popupbuttons::bind(*b, [self] { if (self) self->OnOkClicked(); });
    BasePopupWindow::Initialize();
}

void ImageMessagePopupWindow::Show(const std::string& _title, const std::string& _msg, const std::string& _imageName,
                                   bool newTrg, bool pushBackKey) {
    setText(titleText, _title);
    setText(messageText, _msg);
    if (GameObject* badge = newIcon.get()) badge->setActive(newTrg);
    BasePopupWindow::Show(pushBackKey);
    ui::RawImage* picture = rawImage.get();
    if (!picture) return;
    // The base Show has already run, so a notice without a picture still opens. Both values switch
    // the picture's object off, which is why a real name has to switch it on again below.
    if (_imageName.empty() || _imageName == "0") {
        picture->gameObject()->setActive(false);
        return;
    }
    picture->gameObject()->setActive(true);
    startRoutine(ImageLoad(_imageName));
}

Routine ImageMessagePopupWindow::ImageLoad(std::string _imageUrl) {
    // The shared loader checks the reply and guards a picture without width.
    return UIHelper::ImageLoad(rawImage.get(), _imageUrl, nullptr,
                               [_imageUrl] { Log::error("can't download imageURL: " + _imageUrl); }, false);
}

void ImageMessagePopupWindow::OnOkClicked() {
    Hide(false);
    // Drops the picture so that the next notice does not open with this one while its own is
    // loading.
    if (ui::RawImage* picture = rawImage.get()) picture->texture.reset();
}

}  // namespace Tesvarn::GameComponent::Common::UI::PopupWindow
