#include "scenes/round/StageScene.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/io/Resources.h"
#include "round/chart/BPMTick.h"
#include "round/chart/LevelData.h"
#include "round/debug/TestCharacterController.h"
#include "round/stage/MapData.h"
#include "round/stage/StageLoader.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kDefaultBpm = 100;

// The song's tempo from its chart, so the stage bounces as it would in the round.
int tempoOf(const std::string& id) {
    auto text = engine::Resources::current().loadText("Level/" + id, {".json"});
    if (!text) return kDefaultBpm;
    LevelData chart;
    if (!chart.loadFromText(*text, "Level/" + id) || chart.bpm <= 0) return kDefaultBpm;
    return chart.bpm;
}

}  // namespace

void registerStageScene(engine::App& app) {
    app.scenes().registerScene("Stage", [] {
        ensureRunState();
        const char* env = std::getenv("BALLAD_STAGE");
        std::string id = env && *env ? env : "tutorial";
        const std::string path = std::string(StageLoader::kFolder) + "/" + id;
        auto& resources = engine::Resources::current();
        if (!resources.hasPrefab(path)) {
            engine::Log::warning("Stage: no stage " + path + "; showing the tutorial's");
            id = "tutorial";
        }
        auto* cameraObject = engine::GameObject::create("Main Camera");
        cameraObject->tag = "MainCamera";
        auto* camera = cameraObject->addComponent<engine::Camera>();
        // The stage pictures are 10.8 x 19.2 units: the view shows them whole.
        camera->orthographicSize = 9.6f;
        camera->backgroundColor = engine::Color::rgb255(20, 16, 32);

        engine::GameObject* stage = resources.instantiate(std::string(StageLoader::kFolder) + "/" + id);
        MapData* map = stage ? stage->getComponent<MapData>() : nullptr;
        if (!map) return;
        auto* clock = engine::GameObject::create("StageBeat")->addComponent<BPMTick>();
        clock->bpm = tempoOf(id);
        map->ConnectBeats(*clock);
        // Keys pose the first singer: 0 long notes, 1 sing, 2 miss, the arrows a direction.
        engine::GameObject::create("TestCharacterController")->addComponent<TestCharacterController>();
    });
}
