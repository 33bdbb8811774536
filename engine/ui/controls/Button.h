#pragma once
#include "engine/core/Signal.h"
#include "engine/ui/controls/Selectable.h"

namespace engine::ui {

// A tap target: a press and a release on it, without a drag taking the finger away, clicks.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void onPointerClick(PointerEventData& e) override;
    // Clicks as a tap would (nothing when not interactable).
    void press();
};

}  // namespace engine::ui
