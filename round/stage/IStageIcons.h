#pragma once
#include <memory>

#include "engine/gfx/Image.h"

// The two faces the health bar shows for a stage: the player's and the opponent's character,
// each with its normal icon and its losing one. The stage (or a stand-in) implements it.
class IStageIcons {
public:
    virtual ~IStageIcons() = default;
    virtual std::shared_ptr<engine::Sprite> myPlayerIcon(bool losing) const = 0;
    virtual std::shared_ptr<engine::Sprite> opPlayerIcon(bool losing) const = 0;
};
