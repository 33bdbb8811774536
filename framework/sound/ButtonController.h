#pragma once
#include "engine/core/Engine.h"
#include "framework/sound/ButtonClickHook.h"

// Plays the text-click effect on every click of the button on its object.
class ButtonController : public engine::Component {
protected:
    void start() override;
    void onDestroy() override;

private:
    ButtonClickHook hook;
};
