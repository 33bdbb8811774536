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

// Creates the remote configuration component when the run has none yet (the boot scene does; a
// run that starts in a later scene asks for it before its first frame).
void ensureRemoteConfig();

// The run state kept across scene loads (the remote configuration and the level controller over
// the catalogue), made once; every scene that can open first (Boot, the menus) asks for it.
void ensureRunState();

class GameSounds;
// The scene's sounds object ("GameSounds"): its effect source, its music source on the mixer's
// music bus, and every clip it plays loaded. Every scene with music makes one; it applies the
// music and sound settings when it starts.
GameSounds* addGameSounds();

// The song catalogue shared by the scenes of a run (loaded from the assets once).
std::shared_ptr<SongData> sharedCatalogue();
