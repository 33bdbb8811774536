/*
 * Plays the listed clips in list order on each enable, all within the same call.
 */
#include "framework/PlaySoundOnEnable.h"

#include "framework/AudioManager2.h"

void PlaySoundOnEnable::onEnable() {
    auto* audio = AudioManager2::Instance();
    if (!audio) return;
    for (auto& clip : listAudioClip) audio->PlaySFX(clip, "");
}
