#pragma once
#include <string>

#include "engine/core/Engine.h"

// Plays the burst on its object, then a named effect, each time the object is enabled.
class PlayOnEnable : public engine::Component {
public:
    std::string soundFx;

protected:
    void onEnable() override;
};
