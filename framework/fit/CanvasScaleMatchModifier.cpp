#include "framework/fit/CanvasScaleMatchModifier.h"

#include <cmath>

#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

void CanvasScaleMatchModifier::awake() {
    scaler = getComponent<ui::CanvasScaler>();
    UpdateMatch();
}

void CanvasScaleMatchModifier::UpdateMatch() {
    ui::CanvasScaler* s = scaler.get();
    if (!s) {
        Log::error("CanvasScaleMatchModifier: no CanvasScaler on " + gameObject()->name());
        return;
    }
    const Screen& screen = Screen::current();
    // Float on purpose: an exact 9:16 screen must tie with the reference and follow the width.
    float width = screen.width(), height = screen.height();
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
    if (width == lastWidth) return;
    lastWidth = width;
    s->matchWidthOrHeight = 0.f;
    float scaledHeight = referenceSize.x * height / width;
    if (referenceSize.y > scaledHeight) s->matchWidthOrHeight = 1.f;
    // Every canvas lays itself out again, not only this one: they share the screen.
    for (ui::Canvas* c : ui::Canvas::all()) c->refresh();
}
