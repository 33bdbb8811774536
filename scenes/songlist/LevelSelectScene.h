#pragma once

namespace engine {
class App;
}

// Registers the free-play scene "LevelSelect": the song list with its tabs, search box, rows
// and the unlock-song screen.
void registerLevelSelectScene(engine::App& app);
