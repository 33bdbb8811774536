#pragma once

namespace engine {
class App;
}

// Registers the round scene "Game": camera, lanes, trigger lines, box container, health bar,
// music controller and the round controller for the level controller's current song.
void registerGameScene(engine::App& app);
