/*
 * Runs one share at a time as a routine: permission, a fixed wait, capture and handover, then a
 * toast with the outcome. sharing_ is the gate, raised by Share() and lowered when the routine
 * ends or the component is disabled.
 */
#include "ads/share/ShareScript.h"

#include <memory>
#include <optional>
#include <string>

#include "ads/share/ScreenshotShare.h"
#include "engine/core/Log.h"
#include "engine/services/ShareSheet.h"
#include "framework/toast/ToastManager.h"
#include "state/config/GameConfig.h"

void ShareScript::Share() {
    if (sharing_) {
        engine::Log::info("share: one is already running");
        return;
    }
    if (!isActiveAndEnabled()) return;
    // Raised only after the active check, so a refused tap does not leave the gate shut.
    sharing_ = true;
    startRoutine(ShareScreen());
}

engine::Routine ShareScript::ShareScreen() {
    // Shared with the permission's answer, which may come after this routine is gone.
    auto isPermissionOk = std::make_shared<bool>(false);
    engine::StoragePermission& permission = engine::StoragePermission::current();
    if (permission.has()) {
        *isPermissionOk = true;
    } else {
        permission.request([isPermissionOk](bool granted) {
            if (granted) *isPermissionOk = true;
            else engine::Log::info("Error permision write extenal");
        });
    }
    // The wait runs even when the permission is already held; the answer is read once, right after
    // it.
    co_await engine::WaitForSeconds{kPermissionWait};
    if (!*isPermissionOk) {
        tell(kNoPermissionToast);
    } else {
        auto shared = std::make_shared<bool>(false);
        engine::Routine share =
            ScreenshotShare::CaptureAndShare(GameConfig::shareText, std::nullopt, [shared](bool ok) { *shared = ok; });
        co_await share;
        tell(*shared ? whereItWent() : std::string(kNotSharedToast));
    }
    sharing_ = false;
}

std::string ShareScript::whereItWent() {
    // This machine's share sheet is a folder: the player is told which file holds the picture.
    const auto& sent = engine::ShareSheet::current().sent;
    const std::string file = sent.empty() ? std::string() : sent.back().outboxImage;
    if (file.empty()) return kNotSharedToast;
    // Shortens the path to start at the outbox folder: "/data/outbox/a.png" matches at 5, so
    // substr(6) gives "outbox/a.png". Without that folder the full path is shown.
    const size_t at = file.rfind("/outbox/");
    return std::string(kSharedToast) + (at == std::string::npos ? file : file.substr(at + 1));
}

void ShareScript::tell(const std::string& text) {
    engine::Log::info("share: " + text);
    if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text);
}
