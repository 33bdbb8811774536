#pragma once
#include "engine/core/Math.h"
#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

// Tints a widget shows on its target graphic (multiplied with the graphic's own colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::white();
    Color pressedColor = Color::rgb255(200, 200, 200);
    Color disabledColor = Color::rgb255(200, 200, 200, 128);
    float colorMultiplier = 1.f;
};

// Base of the touchable widgets: the interactable switch (also closed by a CanvasGroup above)
// and the press/disabled tints of the target graphic.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Own switch, enabled, active, and every CanvasGroup above that has a say.
    bool isInteractable() const;
    State currentState() const;
    bool isPressed() const { return pressed_ && isInteractable(); }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;

    // Puts the tint of the current state on the target now (done every frame as well).
    void refreshTint();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine::ui
