#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine {
class Renderer;
class RectTransform;
}  // namespace engine

namespace engine::ui {

class Canvas;

// What the draw pass hands a graphic: the CanvasGroup alpha over it and the clip rect of the
// RectMask2Ds above it (screen units; none = unclipped).
struct DrawContext {
    float alpha = 1.f;
    std::optional<Rect> clip;
};

// Base of everything a canvas draws and touches hit. Lives on an object with a RectTransform.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether touches may hit this graphic.
    bool raycastTarget = true;

    // A second colour multiplied in (the pressed/disabled tints of a button), kept apart from
    // `color` so a tint never overwrites what the screen set.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;

    // color * tint with the alpha multiplied by the group alpha.
    Color drawColor(float groupAlpha = 1.f) const;

    // Draws in screen units. The base draws nothing (an invisible touch area).
    virtual void draw(Renderer& renderer, const DrawContext& context);
    // Whether a screen point lies on this graphic (its rect, rotation and scale included).
    virtual bool raycast(Vector2 screenPoint) const;

private:
    Color tint_ = Color::white();
};

}  // namespace engine::ui
