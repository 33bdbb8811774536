/*
 * Plays every loaded clip in the list at once and warns at most once per trigger about empty slots
 * or an absent sound manager.
 */
#include "round/stage/PlaySoundTrigger.h"

void PlaySoundTrigger::Trigger() {
    AudioManager2* audio = AudioManager2::Instance();
    bool missing = !audio;
    if (audio)
        for (const auto& clip : listAudioClip) {
            if (clip)
                audio->PlaySFX(clip, "");
            else
                missing = true;
        }
    if (missing && !warned_) {
        warned_ = true;
        engine::Log::warning("PlaySoundTrigger on " + name() +
                             (audio ? ": a clip is missing; skipped" : ": no sound manager; nothing played"));
    }
}
