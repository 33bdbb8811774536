/*
 * Keeps a toggle's state, its check graphic and its group in step. A change goes to the state, the
 * graphic, the rest of the group and then the signal, so listeners find the others already off.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

Toggle::~Toggle() = default;

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_ = group;
    if (group) {
        group->registerToggle(this);
        // Joining while on switches the others off, and their listeners are told.
        if (isOn_) group->notifyToggleOn(this, true);
    }
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::onPointerClick(PointerEventData&) {
    // Clicks are ignored while disabled, but setIsOn() still works from code.
    if (!isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a strict group stays on.
    if (!on && g && !g->allowSwitchOff && g->activeToggle() == this) return;
    isOn_ = on;
    showGraphic();
    if (on && g) g->notifyToggleOn(this, notify);
    if (notify) onValueChanged.raise(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine::ui
