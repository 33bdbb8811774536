#pragma once
#include "framework/popup/BasePopupWindow.h"

// The song list's "more" panel: the store rating, support and developer pages, the leaderboard,
// the how-to-play pages and quit. Escape, its close button or a tap beside it closes it.
class MorePopupWindow : public BasePopupWindow {};
