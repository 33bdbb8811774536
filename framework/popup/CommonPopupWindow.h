#pragma once
#include <functional>
#include <string>

#include "framework/popup/BasePopupWindow.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// A general message box with up to four buttons: ok, cancel, the mask behind the window and a
// close cross. A button shows exactly when its action is given (the mask always takes taps);
// no click hides the box by itself, the action decides.
class CommonPopupWindow : public BasePopupWindow {
public:
    static constexpr const char* NOTICE_TITLE = "Notice";
    static constexpr const char* ERROR_TITLE = "Error";
    static constexpr const char* OK_TEXT = "OK";
    static constexpr const char* YES_TEXT = "Yes";
    static constexpr const char* NO_TEXT = "No";

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> bodyText;
    engine::Ref<engine::GameObject> overlayBg;
    engine::Ref<engine::GameObject> okButtonContainer;
    engine::Ref<engine::GameObject> cancelButtonContainer;
    engine::Ref<engine::GameObject> xCloseButtonContainer;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> mask;
    engine::Ref<engine::ui::Button> xCloseButton;
    std::function<void()> onOkClicked;
    std::function<void()> onCancelClicked;
    std::function<void()> onMaskClicked;
    std::function<void()> onXCloseClicked;

    engine::ui::Text* BodyText() const { return bodyText.get(); }

    void Initialize() override;
    using BasePopupWindow::Show;
    // Empty button texts keep the template's.
    void Show(const std::string& titleText, const std::string& bodyText, std::function<void()> onOK,
              std::function<void()> onCancel = nullptr, std::function<void()> onMask = nullptr,
              std::function<void()> onXClose = nullptr, const std::string& okTextKey = "",
              const std::string& cancelTextKey = "", bool pushBackKey = true, bool showOverlayBg = false);

    void OnOkClicked();
    void OnCancelClicked();
    void OnMaskClicked();
    void OnXCloseClicked();
};
