/*
 * Recolours the particle burst by lane; a lane outside colorLane leaves the colour unchanged.
 */
#include "round/hud/effects/TouchEffect.h"

void TouchEffect::awake() {
    if (!particle) particle = getComponent<engine::ParticleBurst>();
}

void TouchEffect::SetColorId(int lane) {
    if (lane < 0 || lane >= static_cast<int>(colorLane.size())) return;
    if (auto* p = particle.get()) p->setColor(colorLane[lane]);
}
