#pragma once
#include <string>

#include "engine/core/world/Component.h"

// The share button's handler: asks for the storage permission, waits half a second, then
// captures the screen and shares it with the game's share text. A share asked for while one
// runs is ignored; a permission granted after the half second is not acted on. Each share ends
// with a toast: where the picture went (the data folder's outbox here), or why nothing went.
class ShareScript : public engine::Component {
public:
    static constexpr float kPermissionWait = 0.5f;
    static constexpr const char* kSharedToast = "Đã lưu ảnh để chia sẻ trong thư mục dữ liệu: ";
    static constexpr const char* kNotSharedToast = "Không chụp được màn hình để chia sẻ";
    static constexpr const char* kNoPermissionToast = "Cần quyền lưu ảnh để chia sẻ";

    void Share();
    bool sharing() const { return sharing_; }

protected:
    // Disabling stops the routine; the next tap starts afresh.
    void onDisable() override { sharing_ = false; }

private:
    engine::Routine ShareScreen();
    static std::string whereItWent();
    static void tell(const std::string& text);
    bool sharing_ = false;
};
