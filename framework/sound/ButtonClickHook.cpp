/*
 * Subscribes one callback to a button's click event or, when the object has no button, to a
 * toggle's value change, and keeps the control and the listener id for detach to undo it.
 */
#include "framework/sound/ButtonClickHook.h"

#include <string>

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

bool ButtonClickHook::attach(engine::Component& owner, const char* who, std::function<void()> onClick) {
    auto* b = owner.getComponent<engine::ui::Button>();
    if (!b) {
        if (auto* t = owner.getComponent<engine::ui::Toggle>()) {
            toggle_ = t;
            // The lifetime is checked at each call, since the control may still fire after the
            // owner has gone.
            listener_ = t->onValueChanged.subscribe([life = owner.lifetime(), f = std::move(onClick)](bool) {
                if (!life.expired()) f();
            });
            return true;
        }
        engine::Log::warning(std::string(who) + ": no button on " + owner.gameObject()->name() + "; no click sound");
        return false;
    }
    button_ = b;
    listener_ = b->onClick.subscribe([life = owner.lifetime(), f = std::move(onClick)] {
        if (!life.expired()) f();
    });
    return true;
}

void ButtonClickHook::detach() {
    // One attach sets only one of the two references, so a single id serves both.
    if (auto* b = button_.get()) b->onClick.unsubscribe(listener_);
    if (auto* t = toggle_.get()) t->onValueChanged.unsubscribe(listener_);
}
