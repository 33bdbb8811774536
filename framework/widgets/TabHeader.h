#pragma once
#include <functional>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

// A tab that switches between its active and inactive looks.
class TabHeader : public engine::Component {
public:
    bool active = false;
    engine::Ref<engine::GameObject> objActive;
    engine::Ref<engine::GameObject> objInActive;
    engine::Ref<engine::ui::Text> text;

    void setActive(bool isActive);

    // The game's main colour. The game state sets the source at start-up (it lives above this
    // layer); without one the stock colour is used.
    static engine::Color mainColor();
    static void setMainColorSource(std::function<engine::Color()> source);

protected:
    void start() override;
};
