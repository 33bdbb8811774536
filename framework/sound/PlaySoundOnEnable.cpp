/*
 * Hands the listed clips to the manager in one pass, without waiting between them.
 */
#include "framework/sound/PlaySoundOnEnable.h"

#include "framework/sound/AudioManager2.h"

void PlaySoundOnEnable::onEnable() {
    auto* audio = AudioManager2::Instance();
    if (!audio) return;
    for (auto& clip : listAudioClip) audio->PlaySFX(clip, "");
}
