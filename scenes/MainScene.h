#pragma once

namespace engine {
class App;
}

// Registers the title scene "Main".
void registerMainScene(engine::App& app);

// Fills the current scene with the boot loading screen, which loads "Main" at once.
void buildBootScene();
