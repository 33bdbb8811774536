#pragma once
#include <functional>
#include <string>

#include "framework/base/Singleton.h"
#include "framework/toast/IToastCache.h"
#include "framework/toast/NamedObjectPool.h"

// Shows toasts under the scene's ToastHolder, from a pool kept across scenes.
class ToastManager : public Singleton<ToastManager>, public IToastCache {
public:
    // `flag` has no effect.
    void showToast(const std::string& text, bool flag = false, std::function<void()> onDone = nullptr);
    void backToCache(engine::GameObject* toast) override;

    NamedObjectPool& toastPool() { return toastPool_; }
    const std::string& poolName() const;

    static constexpr const char* kTemplate = "Toast";

protected:
    void awake() override;

private:
    static engine::GameObject* makeToast();
    NamedObjectPool toastPool_;
};
