/*
 * Keeps its object above a target by copying the target's position plus an offset in each late
 * update.
 */
#include "round/hud/HoveringText.h"

#include "engine/gfx/Camera.h"

void HoveringText::setCamera(engine::Camera* camera) { activeCamera = camera; }

void HoveringText::setTarget(engine::Transform* box, float sizeY) {
    target = box;
    offset = {0, sizeY + 0.5f, 0};
}

void HoveringText::start() {
    thisTransform = transform();
    // A camera set before start wins over the main camera and cameraToUse.
    if (!activeCamera) activeCamera = useMainCamera ? engine::Camera::main() : cameraToUse.get();
    if (auto* cam = activeCamera.get()) cameraTransform = cam->transform();
}

void HoveringText::lateUpdate() {
    auto* t = target.get();
    auto* self = thisTransform.get();
    if (!t || !self) return;
    self->setPosition(t->position() + offset);
}
