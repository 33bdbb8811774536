#pragma once
#include <functional>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Toggle;
}

// A component's subscription to the clicks of the button on its own object; a toggle's flips
// count as its clicks.
class ButtonClickHook {
public:
    // False, with a warning naming `who`, when the object has no button nor toggle. Clicks stop
    // reaching `onClick` once the owner is gone.
    bool attach(engine::Component& owner, const char* who, std::function<void()> onClick);
    void detach();

private:
    engine::Ref<engine::ui::Button> button_;
    engine::Ref<engine::ui::Toggle> toggle_;
    int listener_ = 0;
};
