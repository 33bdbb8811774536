#pragma once
#include <string>

// The menus' toasts: shown through the toast manager and written to the log ("toast: " + text),
// so a run's log tells what the player was told.
struct MenuToast {
    static void show(const std::string& text);
};
