#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "app/Autoplay.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "state/GameConfig.h"
#include "tests/support/GameTest.h"

// The whole game on the generated assets, headless: every scene registered, audio on the headless
// mixer (the backend holds each frame until pending decodes are in, so rounds start on time).
class RoundSceneTest : public GameTest {
protected:
    RoundSceneTest() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        engine::installAudio(app(), {});
        installGame(app());
        registerScenes(app());
        registerGameScene(app());
    }
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }
    // The bot, kept across scene loads as the --autoplay flag keeps it.
    Autoplay* addBot(bool menus) {
        auto* go = engine::GameObject::create("PlayTools");
        engine::dontDestroyOnLoad(go);
        Autoplay* bot = go->addComponent<Autoplay>();
        bot->playMenus = menus;
        return bot;
    }
};
