#pragma once
#include <array>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "ads/BannerArea.h"
#include "engine/gfx/Screen.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/graphics/Text.h"
#include "framework/FrameworkPrefabs.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/loading/LoadingPort.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"

// A headless App with both simulated networks on given settings, the loading overlay template,
// an event system, and an AdsManager made on demand. Loads answer at once; rewards take 1 s.
class AdsTest : public GameTest {
protected:
    engine::AdSettings settings = fastSettings();

    static engine::AdSettings fastSettings() {
        engine::AdSettings s;
        s.primary.loadDelay = 0;
        s.video.loadDelay = 0;
        s.countdown = 1;
        return s;
    }

    void SetUp() override {
        GameTest::SetUp();
        saved_ = {GameConfig::timeBetweenVideo, GameConfig::timeBetweenVideo2, GameConfig::minPlayCountForAds};
        app().setService(std::make_shared<engine::Screen>());
        registerFrameworkPrefabs(engine::Resources::current());
        // Kept across the scene loads some tests make.
        engine::GameObject* events = engine::GameObject::create("EventSystem");
        events->addComponent<engine::ui::EventSystem>();
        engine::dontDestroyOnLoad(events);
        BannerArea::heightDevideWidth = 0;
    }
    void TearDown() override {
        GameConfig::timeBetweenVideo = saved_[0];
        GameConfig::timeBetweenVideo2 = saved_[1];
        GameConfig::minPlayCountForAds = saved_[2];
        BannerArea::heightDevideWidth = 0;
        LoadingPort::set(nullptr);
        GameTest::TearDown();
    }

    // Installs the networks on `settings` and starts the manager; its loads have answered.
    AdsManager* startManager() {
        app().setService(std::make_shared<engine::PrimaryAdNetwork>(settings));
        app().setService(std::make_shared<engine::VideoAdNetwork>(settings));
        auto* m = engine::GameObject::create("AdsManager")->addComponent<AdsManager>();
        step(2);
        return m;
    }

    engine::PrimaryAdNetwork& primary() { return engine::PrimaryAdNetwork::current(); }
    engine::VideoAdNetwork& video() { return engine::VideoAdNetwork::current(); }

    // The advertisement on screen, from either network.
    engine::AdOverlay* overlay() {
        for (auto* o : engine::findObjectsOfType<engine::AdOverlay>())
            if (!o->closed()) return o;
        return nullptr;
    }
    bool loadingShown() {
        AlphaLoading* a = AlphaLoading::existing();
        return a && !a->removalPending();
    }

    // A real tap on the overlay's close button (top right of the 1080x1920 canvas).
    void tapClose() { tap({960, 1800}); }
    void tap(engine::Vector2 p) {
        input().touch(0, engine::TouchPhase::Began, p.x, p.y);
        step();
        input().touch(0, engine::TouchPhase::Ended, p.x, p.y);
        step();
    }

    // The app's real time is virtual; the gate reads it.
    float now() { return engine::Time::realtimeSinceStartup(); }

private:
    std::array<int, 3> saved_{};
};

// Counts each callback of one request.
struct Answers {
    std::shared_ptr<int> success = std::make_shared<int>(0), fail = std::make_shared<int>(0),
                         skip = std::make_shared<int>(0), shownTrue = std::make_shared<int>(0),
                         shownFalse = std::make_shared<int>(0), closed = std::make_shared<int>(0);
    std::function<void()> onSuccess() { return [c = success] { ++*c; }; }
    std::function<void()> onFail() { return [c = fail] { ++*c; }; }
    std::function<void()> onSkip() { return [c = skip] { ++*c; }; }
    std::function<void(bool)> onShown() {
        return [t = shownTrue, f = shownFalse](bool s) { ++*(s ? t : f); };
    }
    std::function<void()> onClosed() { return [c = closed] { ++*c; }; }
    int rewardedTotal() const { return *success + *fail + *skip; }
};
