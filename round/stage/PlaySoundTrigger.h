#pragma once
#include <vector>

#include "framework/sound/AudioManager2.h"
#include "round/stage/DoTrigger.h"

// Plays a set of sound effects together.
class PlaySoundTrigger : public DoTrigger {
public:
    std::vector<AudioManager2::ClipPtr> listAudioClip;

    void Trigger() override;

private:
    bool warned_ = false;
};
