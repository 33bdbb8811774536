#pragma once
#include "engine/core/Engine.h"

// The UI object of a scene under which toasts are placed.
class ToastHolder : public engine::Component {
public:
    // The latest holder made; reads null once it is gone with its scene.
    static ToastHolder* Instance() { return instance().get(); }

protected:
    void awake() override { instance() = this; }

private:
    static engine::Ref<ToastHolder>& instance() {
        static engine::Ref<ToastHolder> r;
        return r;
    }
};
