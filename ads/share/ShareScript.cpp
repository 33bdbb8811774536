#include "ads/share/ShareScript.h"

#include <memory>

#include "ads/share/ScreenshotShare.h"
#include "engine/core/Log.h"
#include "engine/services/ShareSheet.h"
#include "state/GameConfig.h"

void ShareScript::Share() {
    if (sharing_) {
        engine::Log::info("share: one is already running");
        return;
    }
    if (!isActiveAndEnabled()) return;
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
    co_await engine::WaitForSeconds{kPermissionWait};
    if (*isPermissionOk) {
        engine::Routine share = ScreenshotShare::CaptureAndShare(GameConfig::shareText);
        co_await share;
    }
    sharing_ = false;
}
