#include "framework/toast/ToastManager.h"

#include "engine/io/Resources.h"
#include "framework/toast/Toast.h"
#include "framework/toast/ToastHolder.h"

using namespace engine;

// Replaces the base's creation step: the instance is set by Instance alone, so a manager placed
// in a scene is adopted (and kept across loads) only when it is first asked for.
void ToastManager::awake() {
    toastPool_.preallocate(poolName(), 1, &ToastManager::makeToast);
}

const std::string& ToastManager::poolName() const { return gameObject()->name(); }

GameObject* ToastManager::makeToast() { return Resources::current().instantiate(kTemplate); }

void ToastManager::showToast(const std::string& text, bool, std::function<void()> onDone) {
    ToastHolder* holder = ToastHolder::Instance();
    if (!holder) {
        Log::error("Can not find toast holder. Please add one");
        return;
    }
    GameObject* go = toastPool_.use(poolName(), &ToastManager::makeToast);
    Toast* toast = go ? go->getComponent<Toast>() : nullptr;
    if (!toast) {
        Log::error(std::string("ToastManager: template \"") + kTemplate + "\" gave no toast; \"" + text +
                   "\" is not shown");
        if (go) destroy(go);
        return;
    }
    go->setActive(true);
    go->transform()->setParent(holder->transform(), false);
    go->transform()->setLocalScale({1, 1, 1});
    go->transform()->setPosition({0, 0, 0});
    toast->showToast(this, text, std::move(onDone));
}

void ToastManager::backToCache(GameObject* toast) { toastPool_.recycle(toast, poolName()); }
