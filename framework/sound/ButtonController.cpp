/*
 * Hooks the object's button on start to play "clickText", looking the manager up at each click.
 */
#include "framework/sound/ButtonController.h"

#include "framework/sound/AudioManager2.h"

void ButtonController::start() {
    hook.attach(*this, "ButtonController", [] {
        if (auto* audio = AudioManager2::Instance()) audio->PlaySFX("clickText", "");
    });
}

void ButtonController::onDestroy() { hook.detach(); }
