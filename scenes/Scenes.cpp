#include "scenes/Scenes.h"

#include "engine/core/App.h"

void registerScenes(engine::App& app) {
    // The start-up scene; its loading screen is assembled here once the framework provides it.
    app.scenes().registerScene("Boot", [] {});
}
