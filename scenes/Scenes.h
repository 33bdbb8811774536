#pragma once

namespace engine {
class App;
}

// Registers every scene builder of the game on the app ("Boot" first).
void registerScenes(engine::App& app);

// What the game adds once the engine services exist: the framework's object templates and the
// hooks that let lower layers read the game's configuration.
void installGame(engine::App& app);
