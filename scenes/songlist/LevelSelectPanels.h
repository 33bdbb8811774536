#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class MainUI;

// The free-play scene's panels around the song list: the ball store (opened by "BtnStore"), the
// results panel with its revival dialog, the rating prompt, the nickname popup with the rank
// board (opened by "BtnNickname"), and the menu melody the buttons step through. Built over the
// list and under the toasts.
void buildLevelSelectPanels(engine::GameObject* root, MainUI* mainUi);
// Every button under `root` built so far steps the menu melody when clicked (song rows, made by
// the list as it scrolls, do not).
void stepMelodyOnClicks(engine::GameObject* root);

// The panels' text colours and what lies behind them (the middle of each picture's gradient), so
// a test can check their contrast.
namespace panel_palette {
inline const engine::Color kCaption = engine::Color::rgb255(217, 201, 227);  // small captions on a panel
inline const engine::Color kHint = engine::Color::rgb255(109, 90, 128);      // a text box's placeholder
inline const engine::Color kPanelMid = engine::Color::rgb255(66, 46, 87);     // panel gradient, halfway
inline const engine::Color kGreenMid = engine::Color::rgb255(115, 200, 95);  // green buttons
inline const engine::Color kLilacMid = engine::Color::rgb255(145, 104, 143); // lilac buttons
inline const engine::Color kGoldMid = engine::Color::rgb255(240, 175, 53);    // gold buttons
inline const engine::Color kFieldFill = engine::Color::rgb255(255, 243, 214);
inline const engine::Color kCellMid[3] = {engine::Color::rgb255(186, 169, 196), engine::Color::rgb255(220, 208, 231),
                                          engine::Color::rgb255(250, 218, 134)};  // locked, owned, in use
// Labels on buttons are this size or larger.
constexpr float kButtonText = 48;
}  // namespace panel_palette
