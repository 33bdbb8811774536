/*
 * Gives menus an advertisement service that can always be called. The base class itself answers
 * every request with a refusal, and current falls back to a shared instance of it when there is no
 * App, no installed holder or a null service in the holder.
 */
#include "menus/MenuServices.h"

#include "engine/core/Engine.h"

namespace {

// Kept as the App's service, so a test App gets its own.
struct InstalledMenuServices {
    std::shared_ptr<MenuServices> services;
};

}  // namespace

// The refusal is given before the call returns, so a caller must be ready for its callback to run
// inside the request.
void MenuServices::showAdsAndLoading(bool, std::function<void(bool)> onShown, std::function<void()>,
                                     const engine::Object*) {
    if (onShown) onShown(false);
}

void MenuServices::showRewardedAd(std::function<void()>, std::function<void()> onFail, std::function<void()>,
                                  const engine::Object*) {
    if (onFail) onFail();
}

MenuServices& MenuServices::current() {
    static MenuServices none;
    engine::App* app = engine::App::current();
    if (!app) return none;
    auto* installed = app->service<InstalledMenuServices>();
    return installed && installed->services ? *installed->services : none;
}

void MenuServices::install(std::shared_ptr<MenuServices> services) {
    auto holder = std::make_shared<InstalledMenuServices>();
    holder->services = std::move(services);
    engine::App::get().setService(holder);
}
