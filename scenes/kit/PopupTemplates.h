#pragma once

namespace engine {
class Resources;
}
class PopupWindowManager;

// The popup frames: a dim mask over the screen, the window panel that slides in, a title
// ribbon, the message and the buttons ("BtnOk", "BtnCancel", "BtnYes", "BtnNo", "BtnClose").
void registerCommonPopupPrefab(engine::Resources& resources);
// The yes/no, message and picture popups' templates, into the manager's list.
void addMessagePopupTemplates(PopupWindowManager& manager);
