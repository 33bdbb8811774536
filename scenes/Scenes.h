#pragma once
#include <memory>

class SongData;

namespace engine {
class App;
}

// Registers every scene builder of the game on the app ("Boot" first).
void registerScenes(engine::App& app);

// What the game adds once the engine services exist: the framework's object templates and the
// hooks that let lower layers read the game's configuration.
void installGame(engine::App& app);

// The run state kept across scene loads (the level controller over the catalogue), made once;
// every scene that can open first (Boot, the menus) asks for it.
void ensureRunState();

// The song catalogue shared by the scenes of a run (loaded from the assets once).
std::shared_ptr<SongData> sharedCatalogue();
