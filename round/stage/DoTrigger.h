#pragma once
#include "engine/core/Engine.h"

// Base of the stage's scene triggers: one action that a timer, a beat or an animation event fires.
class DoTrigger : public engine::Component {
public:
    virtual void Trigger();
};
