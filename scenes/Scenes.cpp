#include "scenes/Scenes.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/ui/EventSystem.h"
#include "framework/AudioManager2.h"
#include "framework/FrameworkPrefabs.h"
#include "framework/TabHeader.h"
#include "state/GameConfig.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/SongData.h"

namespace {

// One catalogue for the run: the level controller outlives scenes and the game state of each
// scene points at the same list.
std::shared_ptr<SongData> catalogue() {
    static std::weak_ptr<SongData> shared;
    if (auto s = shared.lock()) return s;
    auto s = std::make_shared<SongData>(SongData::load());
    shared = s;
    return s;
}

}  // namespace

void registerScenes(engine::App& app) {
    // The start-up scene: the run state (kept across loads) and the game state over the store.
    app.scenes().registerScene("Boot", [] {
        auto songs = catalogue();
        if (!LevelController::ins) {
            auto* level = engine::GameObject::create("LevelController");
            level->addComponent<LevelController>(songs);
            engine::dontDestroyOnLoad(level);
        }
        engine::GameObject::create("GameStatic")->addComponent<GameStatic>(songs);
        // The menu theme until the menus bring their own music.
        if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
    });
}

void installGame(engine::App&) {
    registerFrameworkPrefabs(engine::Resources::current());
    // UI touches go through one event system that lives for the whole run.
    auto* events = engine::GameObject::create("EventSystem");
    events->addComponent<engine::ui::EventSystem>();
    engine::dontDestroyOnLoad(events);
    TabHeader::setMainColorSource([] { return GameConfig::mainColor; });
}
