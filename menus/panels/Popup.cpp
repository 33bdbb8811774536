/*
 * Moves a panel between two anchors and keeps isShowing in step. Showing and hiding first call
 * takeDefaults(), so both work before start() has run. Hiding leaves the object active, which lets
 * the show-again routine live through its own pause.
 */
#include "menus/panels/Popup.h"

#include <string>

#include "engine/ui/RectTransform.h"

using namespace engine;

void Popup::start() {
    init();
    takeDefaults();
}

void Popup::init() {
    // Null when the object has a plain transform; placeAt() then warns and moves nothing.
    rectTransform = dynamic_cast<RectTransform*>(transform());
    isShowing = false;
}

// Fills only what is empty, so it can be called again at no cost to the scene's own settings.
void Popup::takeDefaults() {
    if (!popup) popup = gameObject();
    if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(transform());
}

void Popup::placeAt(const Ref<RectTransform>& anchor, const char* which) {
    RectTransform* self = rectTransform.get();
    RectTransform* target = anchor.get();
    if (!self || !target) {
        Log::warning(std::string("Popup ") + gameObject()->name() + ": no " + which + " anchor; the panel stays put");
        return;
    }
    self->setAnchoredPosition(target->anchoredPosition());
}

void Popup::showPopup() {
    takeDefaults();  // a show may come before the panel's first frame
    if (GameObject* p = popup.get(); p && !p->activeSelf()) p->setActive(true);
    placeAt(showPos, "show");
    isShowing = true;
}

void Popup::hidePopup() {
    takeDefaults();
    placeAt(hidePos, "hide");
    isShowing = false;
}

void Popup::ReShow() {
    // A routine needs an active object; the show comes back at once otherwise.
    if (!gameObject()->activeInHierarchy()) {
        hidePopup();
        showPopup();
        return;
    }
    startRoutine(reShowRoutine());
}

Routine Popup::reShowRoutine() {
    hidePopup();
    co_await WaitForSeconds{kReShowPause};
    showPopup();
}

// Moves the panel without touching isShowing, and sets its depth to 0.
void Popup::MoveGuiElement(Vector2 position) {
    takeDefaults();
    if (RectTransform* self = rectTransform.get()) self->setAnchoredPosition3D({position.x, position.y, 0});
}
