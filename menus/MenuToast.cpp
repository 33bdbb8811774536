/*
 * Logs the text first, so it is recorded even when there is no toast manager to show it.
 */
#include "menus/MenuToast.h"

#include "engine/core/Log.h"
#include "framework/toast/ToastManager.h"

void MenuToast::show(const std::string& text) {
    engine::Log::info("toast: " + text);
    if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text);
}
