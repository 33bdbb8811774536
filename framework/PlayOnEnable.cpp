#include "framework/PlayOnEnable.h"

#include "framework/AudioManager2.h"

void PlayOnEnable::onEnable() {
    // The engine has no particle systems, so only the sound is played.
    if (soundFx.empty()) return;
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "");
}
