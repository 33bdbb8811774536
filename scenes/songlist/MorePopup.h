#pragma once
#include <array>

namespace engine {
class GameObject;
}
class MainUI;
class PopupWindowManager;

// The song list's "more" button ("BtnMore", on the header beside the back button) and the popup
// it opens: the store rating, support page, developer page, leaderboard, how-to-play pages and
// quit, each a named button, and a close button.
namespace more_popup {

inline constexpr const char* kOpenButton = "BtnMore";
inline constexpr const char* kCloseButton = "BtnMoreClose";
inline constexpr const char* kTitle = "Thêm";

struct Item {
    const char* name;
    const char* label;
};
inline constexpr std::array<Item, 6> kItems{{
    {"BtnRateStore", "Đánh giá game"},
    {"BtnSupport", "Hỗ trợ"},
    {"BtnDevSite", "Nhà phát triển"},
    {"BtnLeaderboard", "Bảng xếp hạng"},
    {"BtnTutorial", "Hướng dẫn chơi"},
    {"BtnQuit", "Thoát game"},
}};

// Buttons are this tall with this gap between them.
inline constexpr float kItemHeight = 120;
inline constexpr float kItemGap = 24;

// Adds the button to the header row of `root` (at height `topBarY` from the top) and the popup's
// template to `popups`.
void build(engine::GameObject* root, float topBarY, PopupWindowManager* popups, MainUI* mainUi);

}  // namespace more_popup
