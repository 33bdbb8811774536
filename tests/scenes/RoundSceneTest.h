#pragma once
#include "app/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "scenes/round/GameScene.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"

// The whole game on the generated assets, headless: every scene registered, audio on the headless
// mixer (the backend holds each frame until pending decodes are in, so rounds start on time).
class RoundSceneTest : public GameTest {
protected:
    RoundSceneTest() { services.assetsDir = BALLAD_BUILD_DIR "/assets"; }
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        engine::installAudio(app(), audioConfig);
        installGame(app());
        registerScenes(app());
        registerGameScene(app());
    }
    void TearDown() override {
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }
    // A subclass may keep the mixed output (`capture`) to listen to it.
    engine::AudioConfig audioConfig;
    // The active object of that name, or null.
    engine::GameObject* named(const std::string& name) { return app().world().find(name); }
    // The active object of that name not on its way out, under `under` when one is given.
    engine::GameObject* find(const std::string& name, engine::GameObject* under = nullptr) {
        for (auto& go : app().world().objects())
            if (go->name() == name && !go->isDestroyRequested() && go->activeInHierarchy() &&
                (!under || go->transform()->isChildOf(under->transform())))
                return go.get();
        return nullptr;
    }
    // A finger down and up at the centre of the named object, one frame each, as a player taps.
    bool tap(const std::string& name) {
        engine::GameObject* go = named(name);
        if (!go) return false;
        const engine::Vector2 p = static_cast<engine::RectTransform*>(go->transform())->worldRect().center();
        input().touch(0, engine::TouchPhase::Began, p.x, p.y);
        step();
        input().touch(0, engine::TouchPhase::Ended, p.x, p.y);
        step();
        return true;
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
