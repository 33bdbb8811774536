/*
 * Plays the clip chosen by the button type on each click, subscribing at start and unsubscribing
 * on destruction.
 */
#include "framework/ButtonSound.h"

#include "engine/ui/Button.h"
#include "framework/AudioManager2.h"

const char* buttonSoundClip(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::se_bt: return "se_bt";
        case ButtonSoundType::se_bt_ok: return "se_bt_ok";
        case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    }
    // Reached only by a value outside the listed types, which gets the se_bt clip.
    return "se_bt";
}

void ButtonSound::start() {
    auto* b = getComponent<engine::ui::Button>();
    if (!b) {
        engine::Log::warning("ButtonSound: no button on " + gameObject()->name() + "; no click sound");
        return;
    }
    button = b;
    std::weak_ptr<void> life = lifetime();
    // The callback captures this, so the lifetime check must come before the member call.
    listener = b->onClick.subscribe([this, life] {
        if (!life.expired()) PlayClickSound();
    });
}

void ButtonSound::onDestroy() {
    if (auto* b = button.get()) b->onClick.unsubscribe(listener);
}

void ButtonSound::PlayClickSound() {
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(buttonSoundClip(buttonType), "");
}
