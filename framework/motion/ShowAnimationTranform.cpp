/*
 * Runs the hide and show cycle on local position and scale, so it needs no RectTransform. awake
 * stores the resting pose and hides the object, onEnable tweens from the hidden pose to the stored
 * one, and onDisable hides it again. The moves along x and y write one axis each and leave the
 * other as it stands.
 */
#include "framework/motion/ShowAnimationTranform.h"

#include "engine/tween/TweenHelpers.h"

using namespace engine;

namespace {
constexpr float kShakeStrength = 10.f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 45.f;

void setX(Transform* t, float x) {
    // The position is set as a whole, so the current y and z are read back and passed through.
    Vector3 p = t->localPosition();
    t->setLocalPosition({x, p.y, p.z});
}
void setY(Transform* t, float y) {
    Vector3 p = t->localPosition();
    t->setLocalPosition({p.x, y, p.z});
}
}  // namespace

void ShowAnimationTranform::awake() {
    initialScale = transform()->localScale();
    target = transform();
    if (!target) return;
    // z is not stored, since no motion here changes it.
    initialPosition = {target->localPosition().x, target->localPosition().y};
    ready_ = true;
    hide();
}

void ShowAnimationTranform::onDisable() {
    // Before awake has stored a pose, hiding would use the default one.
    if (ready_) hide();
}

void ShowAnimationTranform::hide() {
    Transform* t = target.get();
    if (!t) return;
    Vector2 p = initialPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: t->setLocalScale(initialScale * maxZoom); break;
        case ShowAnimType::ZOOM_OUT: t->setLocalScale(initialScale * minZoom); break;
        case ShowAnimType::SHAKE: break;
        case ShowAnimType::MOVE_FROM_BOTTOM: setY(t, p.y - maxHeight); break;
        case ShowAnimType::MOVE_FROM_TOP: setY(t, p.y + maxHeight); break;
        // With maxWidth 3000, a resting x of 50 hides at -2950.
        case ShowAnimType::MOVE_FROM_LEFT: setX(t, p.x - maxWidth); break;
        case ShowAnimType::MOVE_FROM_RIGHT: setX(t, p.x + maxWidth); break;
    }
}

void ShowAnimationTranform::onEnable() {
    Transform* t = target.get();
    if (!ready_ || !t) return;
    Vector2 p = initialPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN:
        case ShowAnimType::ZOOM_OUT: doScale(t, initialScale, timeAnim); break;
        case ShowAnimType::SHAKE:
            doShakeRotation(t, timeAnim, Vector3(kShakeStrength), kShakeVibrato, kShakeRandomness, true);
            break;
        case ShowAnimType::MOVE_FROM_BOTTOM:
        case ShowAnimType::MOVE_FROM_TOP:
            // The getter and setter work on y alone, and the end value is the stored resting y for
            // both directions.
            tweenTo([t] { return t->localPosition().y; }, [t](const float& v) { setY(t, v); }, p.y, timeAnim, t);
            break;
        case ShowAnimType::MOVE_FROM_LEFT:
        case ShowAnimType::MOVE_FROM_RIGHT:
            tweenTo([t] { return t->localPosition().x; }, [t](const float& v) { setX(t, v); }, p.x, timeAnim, t);
            break;
    }
}
