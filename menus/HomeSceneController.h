#pragma once
#include "engine/core/Engine.h"

// The scene "Home", where every story run ends: it takes down the overlay the round left up,
// brings the menu theme back and goes straight on to the mode screen, with no advertisement
// (the round has just offered one). It holds no game state, so it counts no launch.
class HomeSceneController : public engine::Component {
public:
    static constexpr const char* kNextScene = "ModeSelect";
    static constexpr const char* kMenuTheme = "menuTheme";

protected:
    void start() override;
};
