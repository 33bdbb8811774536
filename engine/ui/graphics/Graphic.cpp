/*
 * Gives drawn elements their shared base: finding the rect and canvas, mixing the draw colour and
 * hit testing against the rect.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/core/world/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return componentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->getComponentInParent<Canvas>() : nullptr; }

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint_;
    // Only alpha is clamped; 0.5 in colour, tint and group gives 0.125.
    c.a = clamp01(c.a * groupAlpha);
    return c;
}

void Graphic::draw(Renderer&, const DrawContext&) {}

// Does not look at raycastTarget.
bool Graphic::raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    return rt && rt->containsWorldPoint(screenPoint);
}

}  // namespace engine::ui
