#pragma once
#include "framework/popup/BasePopupWindow.h"

class WeekSelect;

// The story-week panel as a popup of the mode screen: it slides in over the mode buttons, and
// Escape, the back button or a tap beside it closes it.
class WeekPopupWindow : public BasePopupWindow {
public:
    engine::Ref<WeekSelect> weekSelect;
};
