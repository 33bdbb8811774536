/*
 * Turns pointer events into pressed and hovered flags and shows the resulting state as a tint on
 * the target graphic. The state is not stored: each refresh works it out from those flags, the
 * widget's own switch and the CanvasGroups.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/core/world/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    return CanvasGroup::resolve(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // Disabled wins over pressed, and pressed over hovered.
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { refreshTint(); }

void Selectable::onDisable() {
    // Cleared so that a press or hover cut short here does not show after re-enabling.
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->setTint(Color::white());
}

// The switch, a CanvasGroup or the colours can change without a pointer event, so the tint is
// polled.
void Selectable::lateUpdate() { refreshTint(); }

void Selectable::refreshTint() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    // A multiplier of 2 lifts the default disabled alpha of 128/255 to the cap of 1.
    float m = colors.colorMultiplier;
    g->setTint({std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)});
}

void Selectable::onPointerDown(PointerEventData&) {
    // A press that starts while disabled stays ignored, even if the widget is switched on before
    // release.
    pressed_ = isInteractable();
    refreshTint();
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    refreshTint();
}

void Selectable::onPointerEnter(PointerEventData&) {
    hovered_ = true;
    refreshTint();
}

void Selectable::onPointerExit(PointerEventData&) {
    hovered_ = false;
    refreshTint();
}

}  // namespace engine::ui
