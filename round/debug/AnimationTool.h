#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class AudioClip;
struct AnimationEvent;
}  // namespace engine

// Receiver of the stage animations' events: camera focus, sounds and music. It hears the
// animator on its own object: "FocusCharacter" (int), "PlaySound" and "PlayBGMusic" (the clip's
// name in the string; an empty one stops the music). Other events are not its own.
class AnimationTool : public engine::Component {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // 0 the companion, 1 the player, anything else the opponent.
    void FocusCharacter(int index);
    void PlaySound(ClipPtr clip);
    // No clip stops the background music.
    void PlayBGMusic(ClipPtr clip);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void receive(const engine::AnimationEvent& e);

    engine::Ref<engine::Animator> heard_;
    int token_ = 0;
};
