#pragma once
#include <cmath>
#include <random>

#include "engine/core/App.h"
#include "engine/core/Math.h"

// Shared by the two sways: a fresh phase and direction at each enable.
namespace sway {
inline void redraw(float& phase, float& speed) {
    auto& rng = engine::App::get().random();
    std::uniform_real_distribution<float> unit(0.f, std::nextafter(1.f, 2.f));
    float r = unit(rng);
    // A still sway has no period to place a phase in.
    phase = speed != 0.f ? r / speed : 0.f;
    std::bernoulli_distribution flip(0.5);
    if (flip(rng)) speed = -speed;
}
inline float offset(float range, float speed, float phase, float t) {
    float c = std::cos((t + phase) * speed);
    return engine::lerp(-range, range, (c + 1.f) / 2.f);
}
}  // namespace sway
