#pragma once
#include <string>

#include "engine/core/Engine.h"

// Plays a named effect each time its object is enabled.
class PlayOnEnable : public engine::Component {
public:
    std::string soundFx;

protected:
    void onEnable() override;
};
