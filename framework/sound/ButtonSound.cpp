/*
 * Turns a button's sound type into a clip name and plays that clip on each click.
 */
#include "framework/sound/ButtonSound.h"

#include "framework/sound/AudioManager2.h"

const char* buttonSoundClip(ButtonSoundType type) {
    switch (type) {
        case ButtonSoundType::se_bt: return "se_bt";
        case ButtonSoundType::se_bt_ok: return "se_bt_ok";
        case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    }
    // Reached only by a value outside the enum, such as a cast 7.
    return "se_bt";
}

void ButtonSound::start() {
    // buttonType is read at click time, so setting it after the component is added still counts.
    hook.attach(*this, "ButtonSound", [this] { PlayClickSound(); });
}

void ButtonSound::onDestroy() { hook.detach(); }

void ButtonSound::PlayClickSound() {
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(buttonSoundClip(buttonType), "");
}
