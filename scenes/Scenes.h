#pragma once

namespace engine {
class App;
}

// Registers every scene builder of the game on the app ("Boot" first).
void registerScenes(engine::App& app);
