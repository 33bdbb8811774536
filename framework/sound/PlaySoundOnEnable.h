#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

// Plays its clips, in order, each time its object is enabled.
class PlaySoundOnEnable : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> listAudioClip;

protected:
    void onEnable() override;
};
