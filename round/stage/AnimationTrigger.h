#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "round/stage/DoTrigger.h"

// Fires one trigger on a set of animators.
class AnimationTrigger : public DoTrigger {
public:
    std::vector<engine::Ref<engine::Animator>> animators;
    std::string triggerName;

    void Trigger() override;

private:
    bool warned_ = false;
};
