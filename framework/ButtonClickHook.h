#pragma once
#include <functional>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

// A component's subscription to the clicks of the button on its own object.
class ButtonClickHook {
public:
    // False, with a warning naming `who`, when the object has no button. Clicks stop reaching
    // `onClick` once the owner is gone.
    bool attach(engine::Component& owner, const char* who, std::function<void()> onClick);
    void detach();

private:
    engine::Ref<engine::ui::Button> button_;
    int listener_ = 0;
};
