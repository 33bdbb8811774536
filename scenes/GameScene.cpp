/*
 * Builds the round scene in code and connects its parts. The scene function creates the camera,
 * background, box container, music objects and health bar, then hands them to the round controller
 * together with the lane and line positions. The controller reaches advertisements through a
 * services object that forwards to the current advertisement manager. Once wired, the controller
 * is published through the shared game state, where other code can find it.
 */
#include "scenes/GameScene.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "round/GameController.h"
#include "round/HealthBar.h"
#include "round/MusicController.h"
#include "round/MusicPlayer.h"
#include "state/GameStatic.h"

namespace {

// The round's advertisements go through the advertisement manager; its callbacks are tied to
// the controller, so an answer after the scene is gone is dropped.
class GameSceneServices : public RoundServices {
public:
    explicit GameSceneServices(GameController* owner) : owner_(owner) {}

    void showAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed) override {
        // Looked up on each call, not stored, so a manager that appears or goes away during the
        // round is respected. Without one, the base class answers and still receives both
        // callbacks.
        AdsManager* ads = AdsManager::ins.get();
        if (!ads) return RoundServices::showAdsAndLoading(isMain, std::move(onShown), std::move(onClosed));
        ads->ShowAdsAndLoading(isMain, std::make_shared<InterstitialCallbacks>(
                                           std::move(onShown), std::move(onClosed), CallbackTarget::object(owner_.get())));
    }
    void showBannerView() override {
        // Without a manager the banner calls do nothing, unlike the interstitial and rewarded
        // calls, which fall back to the base class because they carry callbacks.
        if (AdsManager* ads = AdsManager::ins.get()) ads->showBannerView();
    }
    void hideBannerView() override {
        if (AdsManager* ads = AdsManager::ins.get()) ads->hideBannerView();
    }
    void showRewardedAd(std::function<void()> s, std::function<void()> f, std::function<void()> k) override {
        AdsManager* ads = AdsManager::ins.get();
        if (!ads) return RoundServices::showRewardedAd(std::move(s), std::move(f), std::move(k));
        ads->ShowRewardedAd(RewardedAdCallbacks(std::move(s), std::move(f), std::move(k),
                                                CallbackTarget::object(owner_.get())));
    }

private:
    engine::Ref<GameController> owner_;
};

// Makes an empty object that only marks a place; `local` is relative to `parent`, so the markers
// follow it when it moves.
engine::Transform* child(engine::Transform* parent, const char* name, engine::Vector3 local) {
    engine::GameObject* go = engine::GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(local);
    return go->transform();
}

void buildGame() {
    using engine::GameObject;
    GameObject* camObject = GameObject::create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->setPosition({0, 0, -10});
    auto* cam = camObject->addComponent<engine::Camera>();

    GameObject* bg = GameObject::create("Background");
    GameObject* container = GameObject::create("BoxContainer");
    GameObject* musicObject = GameObject::create("MusicController");
    auto* player = musicObject->addComponent<MusicPlayer>();
    auto* music = musicObject->addComponent<MusicController>();
    music->musicPlayer = player;
    auto* health = GameObject::create("HealthBar")->addComponent<HealthBar>();

    GameObject* root = GameObject::create("GameController");
    auto* gc = root->addComponent<GameController>();
    gc->services = std::make_shared<GameSceneServices>(gc);
    gc->mainCamera = cam;
    gc->background = bg->transform();
    gc->boxsContainer = container->transform();
    gc->musicController = music;
    gc->healthBar = health;
    // Lanes at the spawn height, one box width apart; the tap line comes from the configuration.
    const float laneX[4] = {-1.65f, -0.55f, 0.55f, 1.65f};
    // Neighbouring lanes are 1.1 apart and mirrored around x = 0. Index 2, for example, is placed
    // at (0.55, 5.1, 0) under the controller.
    for (int i = 0; i < 4; ++i)
        gc->defaulBoxPos[static_cast<size_t>(i)] = child(root->transform(), "Lane", {laneX[i], 5.1f, 0});
    // The top line, at 6, lies 0.9 above the lanes' spawn height of 5.1.
    gc->topTransform = child(root->transform(), "TopLine", {0, 6.f, 0});
    gc->bottom1Transform = child(root->transform(), "BottomLine", {0, -5.f, 0});
    GameObject* over = GameObject::create("GameOver");
    // Hidden from the start; the controller keeps the pointer.
    over->setActive(false);
    gc->gGameOver = over;

    // Done last, so whoever reads the port finds the controller's fields already set. Without a
    // game state the scene is still built, but nothing is published.
    if (GameStatic* state = GameStatic::ins.get()) {
        state->gameController = PortRef<RoundPort>(gc);
        // Application pauses act only on this screen.
        state->currentScreen = GameScreen::GAME_SCREEN;
    }
}

}  // namespace

void registerGameScene(engine::App& app) { app.scenes().registerScene("Game", buildGame); }
