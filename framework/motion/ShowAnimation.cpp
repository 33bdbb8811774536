/*
 * Switches a UI element between a hidden pose and its resting pose. awake records the resting
 * scale and anchored position and applies the hidden pose; onEnable then tweens back to rest, and
 * onDisable applies the hidden pose again, so the next enable has a distance to cover. hide and
 * onEnable both switch on showAnimType, so a new kind needs a case in each.
 */
#include "framework/motion/ShowAnimation.h"

#include "engine/tween/TweenHelpers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
constexpr float kShakeStrength = 10.f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 45.f;

void setX(RectTransform* rt, float x) { rt->setAnchoredPosition({x, rt->anchoredPosition().y}); }
void setY(RectTransform* rt, float y) { rt->setAnchoredPosition({rt->anchoredPosition().x, y}); }

void tweenX(RectTransform* rt, float x, float d) {
    tweenTo([rt] { return rt->anchoredPosition().x; }, [rt](const float& v) { setX(rt, v); }, x, d, rt);
}
void tweenY(RectTransform* rt, float y, float d) {
    tweenTo([rt] { return rt->anchoredPosition().y; }, [rt](const float& v) { setY(rt, v); }, y, d, rt);
}
}  // namespace

void ShowAnimation::awake() {
    initialScale = transform()->localScale();
    target = dynamic_cast<RectTransform*>(transform());
    if (!target) return;
    initialPosition = target->anchoredPosition();
    // Set only after the pose is recorded; until then onEnable and onDisable do nothing, so the
    // default pose is not applied by mistake.
    ready_ = true;
    hide();
}

void ShowAnimation::onDisable() {
    if (ready_) hide();
}

void ShowAnimation::hide() {
    RectTransform* rt = target.get();
    if (!rt) return;
    Vector2 p = initialPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: rt->setLocalScale(initialScale * maxZoom); break;
        case ShowAnimType::ZOOM_OUT: rt->setLocalScale(initialScale * minZoom); break;
        // A shake plays at the resting pose, so there is nothing to hide.
        case ShowAnimType::SHAKE: break;
        // With maxHeight 3000, a resting y of 100 hides at -2900.
        case ShowAnimType::MOVE_FROM_BOTTOM: setY(rt, p.y - maxHeight); break;
        case ShowAnimType::MOVE_FROM_TOP: setY(rt, p.y + maxHeight); break;
        case ShowAnimType::MOVE_FROM_LEFT: setX(rt, p.x - maxWidth); break;
        case ShowAnimType::MOVE_FROM_RIGHT: setX(rt, p.x + maxWidth); break;
    }
}

void ShowAnimation::onEnable() {
    RectTransform* rt = target.get();
    if (!ready_ || !rt) return;
    Vector2 p = initialPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN:
        // Both zooms return to the recorded scale; only the hidden scale they start from differs.
        case ShowAnimType::ZOOM_OUT: doScale(rt, initialScale, timeAnim); break;
        case ShowAnimType::SHAKE:
            doShakeRotation(rt, timeAnim, Vector3(kShakeStrength), kShakeVibrato, kShakeRandomness, true);
            break;
        case ShowAnimType::MOVE_FROM_BOTTOM:
        case ShowAnimType::MOVE_FROM_TOP: tweenY(rt, p.y, timeAnim); break;
        case ShowAnimType::MOVE_FROM_LEFT:
        case ShowAnimType::MOVE_FROM_RIGHT: tweenX(rt, p.x, timeAnim); break;
    }
}
