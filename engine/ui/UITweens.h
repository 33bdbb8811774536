#pragma once
// Tween helpers for UI objects over the generic tween core; each tween has the object as its
// target, so it ends quietly when the object goes.
#include "engine/core/Math.h"
#include "engine/tween/TweenHelpers.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

class Graphic;
class Image;
class CanvasGroup;

ValueTweenPtr<Vector2> doAnchorPos(RectTransform* rect, Vector2 end, float duration);
ValueTweenPtr<float> doAnchorPosX(RectTransform* rect, float end, float duration);
ValueTweenPtr<float> doAnchorPosY(RectTransform* rect, float end, float duration);
ValueTweenPtr<Vector2> doSizeDelta(RectTransform* rect, Vector2 end, float duration);
ValueTweenPtr<Color> doColor(Graphic* graphic, Color end, float duration);
ValueTweenPtr<float> doFade(Graphic* graphic, float endAlpha, float duration);
ValueTweenPtr<float> doFillAmount(Image* image, float end, float duration);
ValueTweenPtr<float> doFade(CanvasGroup* group, float endAlpha, float duration);

}  // namespace engine::ui
