/*
 * Places an object at its target each late update, in one of two ways. Without clamping, or
 * without a camera, it takes the target's world position plus the offset; with clamping it takes a
 * viewport point held inside the screen's borders.
 */
#include "round/hud/effects/HoveringText.h"

#include <algorithm>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"

void HoveringText::setCamera(engine::Camera* camera) { activeCamera = camera; }

void HoveringText::setTarget(engine::Transform* box, float sizeY) {
    target = box;
    // A box 1 unit high gives an offset of 1.5.
    offset = {0, sizeY + 0.5f, 0};
}

void HoveringText::start() {
    thisTransform = transform();
    // A camera set before start is kept; otherwise the main or the assigned one is used.
    if (!activeCamera) activeCamera = useMainCamera ? engine::Camera::main() : cameraToUse.get();
    if (auto* cam = activeCamera.get()) cameraTransform = cam->transform();
}

void HoveringText::lateUpdate() {
    auto* t = target.get();
    auto* self = thisTransform.get();
    if (!t || !self) return;
    engine::Camera* cam = activeCamera.get();
    engine::Transform* camT = cameraTransform.get();
    if (!clampToScreen || !cam || !camT) {
        self->setPosition(t->position() + offset);
        return;
    }
    // In front of the camera by at least a unit, so a target behind it still lands on screen.
    engine::Vector3 local = camT->inverseTransformPoint(t->position());
    local.z = std::max(local.z, 1.f);
    local += offset;
    const engine::Vector2 onScreen = cam->worldToScreenPoint(camT->transformPoint(local));
    const engine::Vector2 size = engine::Screen::current().size();
    // The border is capped at half the screen so lo never passes hi, which std::clamp requires:
    // 0.05 gives 0.05 to 0.95, 0.7 gives 0.5 for both.
    const float lo = std::min(clampBorderSize, 0.5f), hi = 1.f - lo;
    self->setPosition({std::clamp(onScreen.x / size.x, lo, hi), std::clamp(onScreen.y / size.y, lo, hi), local.z});
}
