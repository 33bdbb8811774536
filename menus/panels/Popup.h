#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// A small panel shown and hidden by jumping (no tween) between two anchors of the scene: on screen
// and off screen. Hidden, it stays active, only out of sight. Left unset, `popup` is the panel's
// own object, so a show never reaches through an empty reference.
class Popup : public engine::Component {
public:
    engine::Ref<engine::RectTransform> hidePos, showPos;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::RectTransform> rectTransform;
    bool isShowing = false;

    // The pause of a show-again between the hide and the show, in game seconds.
    static constexpr float kReShowPause = 0.2f;

    void init();
    void showPopup();
    void hidePopup();
    // Hides, waits kReShowPause, shows.
    void ReShow();
    bool isShow() const { return isShowing; }
    void MoveGuiElement(engine::Vector2 position);

protected:
    void start() override;
    // The own object when the scene left `popup` empty.
    void takeDefaults();

private:
    engine::Routine reShowRoutine();
    void placeAt(const engine::Ref<engine::RectTransform>& anchor, const char* which);
};
