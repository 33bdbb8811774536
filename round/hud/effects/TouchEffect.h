#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/ParticleBurst.h"

// The burst shown where a box was hit PERFECT, coloured by its lane.
class TouchEffect : public engine::Component {
public:
    engine::Ref<engine::ParticleBurst> particle;
    std::vector<engine::Color> colorLane;

    void SetColorId(int lane);

protected:
    void awake() override;
};
