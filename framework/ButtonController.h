#pragma once
#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

// Plays the text-click effect on every click of the button on its object.
class ButtonController : public engine::Component {
protected:
    void start() override;
    void onDestroy() override;

private:
    engine::Ref<engine::ui::Button> button;
    int listener = 0;
};
