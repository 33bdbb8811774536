/*
 * Passes a click or a press() call to onClick, but only while the button is interactable.
 */
#include "engine/ui/controls/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::press() {
    if (!isInteractable()) return;
    onClick.raise();
}

}  // namespace engine::ui
