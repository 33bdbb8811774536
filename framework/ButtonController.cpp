/*
 * Subscribes a sound to the button's click at start and drops the subscription on destruction.
 */
#include "framework/ButtonController.h"

#include "engine/ui/Button.h"
#include "framework/AudioManager2.h"

void ButtonController::start() {
    auto* b = getComponent<engine::ui::Button>();
    if (!b) {
        engine::Log::warning("ButtonController: no button on " + gameObject()->name() + "; no click sound");
        return;
    }
    button = b;
    // The callback holds only the lifetime token, and does nothing once that has expired.
    listener = b->onClick.subscribe([life = lifetime()] {
        if (life.expired()) return;
        if (auto* audio = AudioManager2::Instance()) audio->PlaySFX("clickText", "");
    });
}

void ButtonController::onDestroy() {
    if (auto* b = button.get()) b->onClick.unsubscribe(listener);
}
