#pragma once
#include <functional>
#include <string>

#include "framework/popup/BasePopupWindow.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

// The three small message popups. The manager finds them by their class names alone.
namespace Tesvarn::GameComponent::Common::UI::PopupWindow {

// A yes/no question. No without an action closes; the mask and the cross close.
class YesNoPopupWindow : public BasePopupWindow {
public:
    engine::Ref<engine::ui::Button> yesButton, noButton, xCloseButton, mask;
    engine::Ref<engine::ui::Text> titleText, messageText;
    std::function<void()> onYesClicked, onNoClicked;

    void Initialize() override;
    using BasePopupWindow::Show;
    void Show(const std::string& _title, const std::string& _msg, std::function<void()> _yesAction,
              std::function<void()> _noAction, bool pushBackKey = true);
    void OnYesClicked();
    void OnNoClicked();
    void OnCloseClicked();
};

// A plain notice; ok, the mask and the cross close it.
class SimpleMessagePopupWindow : public BasePopupWindow {
public:
    engine::Ref<engine::ui::Button> okButton, xCloseButton, mask;
    engine::Ref<engine::ui::Text> titleText, messageText;

    void Initialize() override;
    using BasePopupWindow::Show;
    void Show(const std::string& _title, const std::string& _msg, bool pushBackKey = true);
    // Ok closes, then runs onOk; the ok button keeps onOk until this form is called again.
    void Show(const std::string& _title, const std::string& _msg, std::function<void()> onOk, bool pushBackKey);
    void OnOkClicked();
};

// A notice with a picture downloaded from a URL ("0" or empty: no picture) and a "new" badge.
class ImageMessagePopupWindow : public BasePopupWindow {
public:
    engine::Ref<engine::ui::Button> okButton, xCloseButton, mask;
    engine::Ref<engine::ui::RawImage> rawImage;
    engine::Ref<engine::GameObject> newIcon;
    engine::Ref<engine::ui::Text> titleText, messageText;

    void Initialize() override;
    using BasePopupWindow::Show;
    void Show(const std::string& _title, const std::string& _msg, const std::string& _imageName, bool newTrg,
              bool pushBackKey = true);
    void OnOkClicked();

private:
    engine::Routine ImageLoad(std::string _imageUrl);
};

}  // namespace Tesvarn::GameComponent::Common::UI::PopupWindow

using Tesvarn::GameComponent::Common::UI::PopupWindow::ImageMessagePopupWindow;
using Tesvarn::GameComponent::Common::UI::PopupWindow::SimpleMessagePopupWindow;
using Tesvarn::GameComponent::Common::UI::PopupWindow::YesNoPopupWindow;
