#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class AudioClip;
}

// Receiver of the stage animations' events: camera focus, sounds and music.
class AnimationTool : public engine::Component {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // 0 the companion, 1 the player, anything else the opponent.
    void FocusCharacter(int index);
    void PlaySound(ClipPtr clip);
    // No clip stops the background music.
    void PlayBGMusic(ClipPtr clip);
};
