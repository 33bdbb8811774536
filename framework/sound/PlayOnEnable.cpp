/*
 * Triggers the object's particle burst, if it has one, before the sound; an empty soundFx leaves
 * the burst silent.
 */
#include "framework/sound/PlayOnEnable.h"

#include "engine/gfx/ParticleBurst.h"
#include "framework/sound/AudioManager2.h"

void PlayOnEnable::onEnable() {
    if (auto* burst = getComponent<engine::ParticleBurst>()) burst->Play();
    if (soundFx.empty()) return;
    if (auto* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "");
}
