#pragma once

namespace engine {
class GameObject;
}
class MainUI;

// The free-play scene's panels around the song list: the ball store (opened by "BtnStore"), the
// results panel with its revival dialog, the rating prompt, the nickname popup with the rank
// board (opened by "BtnNickname"), and the menu melody the buttons step through. Built over the
// list and under the toasts.
void buildLevelSelectPanels(engine::GameObject* root, MainUI* mainUi);
