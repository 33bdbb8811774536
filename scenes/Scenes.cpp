#include "scenes/Scenes.h"

#include <memory>

#include "ads/AdsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/ui/EventSystem.h"
#include "framework/FrameworkPrefabs.h"
#include "framework/input/BackKeyManager.h"
#include "framework/sound/AudioManager2.h"
#include "framework/widgets/TabHeader.h"
#include "menus/songlist/ListSongController.h"
#include "round/hud/GameSounds.h"
#include "round/stage/StageLoader.h"
#include "scenes/MainScene.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/kit/MenuKit.h"
#include "scenes/round/GameScene.h"
#include "scenes/round/StageScene.h"
#include "scenes/songlist/LevelSelectScene.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/backend/BackendSettings.h"
#include "state/backend/GSRestAPI.h"
#include "state/catalogue/SongData.h"
#include "state/config/GameConfig.h"
#include "state/config/RemoteConfig.h"
#include "state/files/NetworkConnectionStatus.h"

// One catalogue for the run: the level controller outlives scenes and the game state of each
// scene points at the same list.
std::shared_ptr<SongData> sharedCatalogue() {
    static std::weak_ptr<SongData> shared;
    if (auto s = shared.lock()) return s;
    auto s = std::make_shared<SongData>(SongData::load());
    shared = s;
    return s;
}

void ensureRemoteConfig() {
    if (RemoteConfig::instance) return;
    // Persistent from its creation; the cached values apply at once, the fresh ones when the
    // analytics service is ready.
    engine::GameObject::create("RemoteConfig")->addComponent<RemoteConfig>();
}

void ensureRunState() {
    ensureRemoteConfig();
    if (LevelController::ins) return;
    auto* level = engine::GameObject::create("LevelController");
    level->addComponent<LevelController>(sharedCatalogue());
    engine::dontDestroyOnLoad(level);
}

GameSounds* addGameSounds() {
    engine::GameObject* go = engine::GameObject::create("GameSounds");
    auto* sounds = go->addComponent<GameSounds>();
    sounds->audioSound = go->addComponent<engine::AudioSource>();
    auto* music = go->addComponent<engine::AudioSource>();
    music->setBus(engine::Mixer::Bus::Music);
    sounds->audioMusic = music;
    sounds->loadClips();
    return sounds;
}

namespace {

void ensureNetworkStatus() {
    if (NetworkConnectionStatus::ins || engine::findObjectOfType<NetworkConnectionStatus>()) return;
    auto* go = engine::GameObject::create("NetworkConnectionStatus");
    auto* status = go->addComponent<NetworkConnectionStatus>();
    // The file host's promotion list: whenever it answers, the game can fetch what it needs.
    status->checkNetworkURL = BackendSettings::current().backupServerUrl + "/ads_master.json";
    status->checkNetworkTime = 5.f;
    status->checkNetworkCount = 3;
    engine::dontDestroyOnLoad(go);
}

}  // namespace

void registerScenes(engine::App& app) {
    // The start-up scene: the remote configuration and the run state (both kept across loads)
    // and the loading screen into "Main".
    app.scenes().registerScene("Boot", [] {
        ensureRunState();
        addGameSounds();
        // Probes only once something switches it on, which nothing in the game does.
        ensureNetworkStatus();
        buildBootScene();
        if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
    });
    registerMainScene(app);
    registerModeSelectScene(app);
    registerHomeScene(app);
    registerGameScene(app);
    registerStageScene(app);
    registerLevelSelectScene(app);
}

void installGame(engine::App&) {
    // The game state reads the song list's built-in tables from here on.
    ListSongController::installBuiltInTables();
    registerFrameworkPrefabs(engine::Resources::current());
    menukit::registerPopupPrefabs();
    StageLoader::registerStages(engine::Resources::current());
    // UI touches go through one event system that lives for the whole run.
    auto* events = engine::GameObject::create("EventSystem");
    events->addComponent<engine::ui::EventSystem>();
    engine::dontDestroyOnLoad(events);
    // The back key acts from the first frame; the backend client keeps itself across scenes.
    BackKeyManager::Instance();
    if (!GSRestAPI::Instance) engine::GameObject::create("GSRestAPI")->addComponent<GSRestAPI>();
    // The advertisement manager keeps itself across scenes once it exists.
    engine::GameObject::create("AdsManager")->addComponent<AdsManager>();
    TabHeader::setMainColorSource([] { return GameConfig::mainColor; });
}
