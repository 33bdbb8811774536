/*
 * Starts tweens on UI properties by giving tweenTo a getter, a setter, the end value, the duration
 * and the animated object. Rects are written through their setters, so each step also updates the
 * local position; colours, alphas and fill are plain fields. The lambdas hold raw pointers and
 * test nothing, so the object must be non-null and still alive whenever they run.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"

namespace engine::ui {

ValueTweenPtr<Vector2> doAnchorPos(RectTransform* r, Vector2 end, float duration) {
    return tweenTo<Vector2>([r] { return r->anchoredPosition(); }, [r](const Vector2& v) { r->setAnchoredPosition(v); },
                            end, duration, r);
}

// The setter reads the current y at each step, so doAnchorPosY() on the same rect can run
// alongside without either undoing the other.
ValueTweenPtr<float> doAnchorPosX(RectTransform* r, float end, float duration) {
    return tweenTo<float>([r] { return r->anchoredPosition().x; },
                          [r](const float& v) { r->setAnchoredPosition({v, r->anchoredPosition().y}); }, end,
                          duration, r);
}

ValueTweenPtr<float> doAnchorPosY(RectTransform* r, float end, float duration) {
    return tweenTo<float>([r] { return r->anchoredPosition().y; },
                          [r](const float& v) { r->setAnchoredPosition({r->anchoredPosition().x, v}); }, end,
                          duration, r);
}

ValueTweenPtr<Vector2> doSizeDelta(RectTransform* r, Vector2 end, float duration) {
    return tweenTo<Vector2>([r] { return r->sizeDelta(); }, [r](const Vector2& v) { r->setSizeDelta(v); }, end,
                            duration, r);
}

ValueTweenPtr<Color> doColor(Graphic* g, Color end, float duration) {
    return tweenTo<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, end, duration, g);
}

// Writes the alpha alone; doColor() writes the whole colour, so both on one graphic compete for
// alpha.
ValueTweenPtr<float> doFade(Graphic* g, float endAlpha, float duration) {
    return tweenTo<float>([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, endAlpha, duration,
                          g);
}

// Clamped twice: an end of 1.5 becomes 1, and the setter keeps a step that overshoots within 0 to
// 1.
ValueTweenPtr<float> doFillAmount(Image* image, float end, float duration) {
    return tweenTo<float>([image] { return image->fillAmount; },
                          [image](const float& v) { image->fillAmount = clamp01(v); }, clamp01(end), duration,
                          image);
}

ValueTweenPtr<float> doFade(CanvasGroup* group, float endAlpha, float duration) {
    return tweenTo<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, endAlpha,
                          duration, group);
}

}  // namespace engine::ui
