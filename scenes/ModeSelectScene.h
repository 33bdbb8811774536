#pragma once

namespace engine {
class App;
}

// Registers "ModeSelect" (the mode screen with the difficulty picker and the week panel) and
// "Home" (where a story run ends, on its way back to the mode screen).
void registerModeSelectScene(engine::App& app);
void registerHomeScene(engine::App& app);
