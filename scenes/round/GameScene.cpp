#include "scenes/round/GameScene.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/CallbackTarget.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "round/GameController.h"
#include "round/RoundClock.h"
#include "round/chart/MusicController.h"
#include "round/chart/MusicPlayer.h"
#include "round/debug/DebugList.h"
#include "round/debug/SettingController.h"
#include "round/hud/GameUI.h"
#include "round/hud/HealthBar.h"
#include "round/hud/RoundHudBuilder.h"
#include "round/hud/colours/GameColors.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "round/stage/MapData.h"
#include "round/stage/SpriteLibrary.h"
#include "round/stage/StageLoader.h"
#include "round/stage/TimeMusicTrigger.h"
#include "scenes/Scenes.h"
#include "scenes/kit/MenuKit.h"
#include "scenes/round/GameTemplates.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"
#include "state/config/GameConfig.h"

namespace {

constexpr const char* kHomeScene = "Main";

// The box colours by count, one per slot of the count table: cool for a few, hot for a hundred.
const engine::Color kCountColors[] = {
    engine::Color::rgb255(120, 200, 255), engine::Color::rgb255(100, 220, 230), engine::Color::rgb255(90, 230, 190),
    engine::Color::rgb255(110, 230, 140), engine::Color::rgb255(160, 230, 100), engine::Color::rgb255(210, 225, 90),
    engine::Color::rgb255(246, 211, 122), engine::Color::rgb255(250, 185, 80), engine::Color::rgb255(250, 150, 70),
    engine::Color::rgb255(245, 120, 80),  engine::Color::rgb255(240, 95, 110),  engine::Color::rgb255(225, 90, 160),
    engine::Color::rgb255(190, 100, 220), engine::Color::rgb255(150, 110, 255)};
constexpr const char* kTouchEffect = "RoundTouchEffect";

// The round's advertisements go through the advertisement manager; its callbacks are tied to
// the controller, so an answer after the scene is gone is dropped.
class GameSceneServices : public RoundServices {
public:
    explicit GameSceneServices(GameController* owner) : owner_(owner) {}

    void showAdsAndLoading(bool isMain, std::function<void(bool)> onShown, std::function<void()> onClosed) override {
        AdsManager* ads = AdsManager::ins.get();
        if (!ads) return RoundServices::showAdsAndLoading(isMain, std::move(onShown), std::move(onClosed));
        ads->ShowAdsAndLoading(isMain, std::make_shared<InterstitialCallbacks>(
                                           std::move(onShown), std::move(onClosed), CallbackTarget::object(owner_.get())));
    }
    void showBannerView() override {
        if (AdsManager* ads = AdsManager::ins.get()) ads->showBannerView();
    }
    // A screen that is not built yet sends the round home instead of nowhere.
    void loadScene(const std::string& name) override {
        engine::App& app = engine::App::get();
        if (app.scenes().exists(name)) return RoundServices::loadScene(name);
        engine::Log::warning("Round: no scene \"" + name + "\" yet; going to \"" + kHomeScene + "\"");
        RoundServices::loadScene(kHomeScene);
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

engine::Transform* child(engine::Transform* parent, const char* name, engine::Vector3 local) {
    engine::GameObject* go = engine::GameObject::create(name);
    go->transform()->setParent(parent, false);
    go->transform()->setLocalPosition(local);
    return go->transform();
}

engine::RectTransform* uiRect(engine::GameObject* parent, const char* name, engine::Vector2 anchor,
                              engine::Vector2 size, engine::Vector2 pos) {
    engine::GameObject* go = engine::GameObject::createWith<engine::RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

std::shared_ptr<engine::Sprite> hudSprite(const char* path) {
    if (!engine::Resources::current().find(path, {".png"})) return nullptr;
    SpriteLibrary* lib = SpriteLibrary::current();
    return lib ? lib->get(path) : nullptr;
}

// The tug-of-war bar under the lanes, above the score line, where it crosses no face: the
// player's colour under the fill that stands for the missing health, the two faces riding on the
// divide. The bar is narrow enough that a face at either end stays on screen, and the faces sit
// apart so they never overlap.
constexpr engine::Vector2 kHealthBarSize{760.f, 56.f};
constexpr float kHealthBarFromBottom = 250.f;
constexpr float kHealthIconSize = 120.f;
constexpr float kHealthIconOffset = 68.f;  // each face's centre from the divide

HealthBar* buildHealthBar(engine::GameObject* hud) {
    using engine::ui::Image;
    engine::RectTransform* bar = uiRect(hud, "HealthBar", {0.5f, 0.f}, kHealthBarSize, {0.f, kHealthBarFromBottom});
    auto* back = bar->gameObject()->addComponent<Image>();
    back->sprite = hudSprite("art/hud/healthBar");
    back->color = back->sprite ? engine::Color::white() : engine::Color{0.3f, 0.85f, 0.4f};
    back->raycastTarget = false;

    engine::RectTransform* fillRect = uiRect(bar->gameObject(), "Fill", {0.5f, 0.5f}, kHealthBarSize, {0, 0});
    auto* fill = fillRect->gameObject()->addComponent<Image>();
    fill->sprite = hudSprite("art/hud/healthBarFill");
    fill->color = engine::Color{0.9f, 0.3f, 0.35f};
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    fill->fillAmount = 0.5f;
    fill->raycastTarget = false;

    engine::RectTransform* sliderRect = uiRect(bar->gameObject(), "IconSlider", {0.5f, 0.5f}, kHealthBarSize, {0, 0});
    auto* slider = sliderRect->gameObject()->addComponent<engine::ui::Slider>();
    slider->interactable = false;
    slider->direction = engine::ui::Slider::Direction::RightToLeft;
    engine::RectTransform* handle = uiRect(sliderRect->gameObject(), "Handle", {0.5f, 0.5f}, {0.f, 0.f}, {0, 0});
    slider->handleRect = handle;
    const engine::Vector2 iconSize{kHealthIconSize, kHealthIconSize};
    engine::RectTransform* op = uiRect(handle->gameObject(), "OpIcon", {0.5f, 0.5f}, iconSize, {-kHealthIconOffset, 0});
    engine::RectTransform* me = uiRect(handle->gameObject(), "MyIcon", {0.5f, 0.5f}, iconSize, {kHealthIconOffset, 0});
    auto* opIcon = op->gameObject()->addComponent<Image>();
    auto* myIcon = me->gameObject()->addComponent<Image>();
    for (Image* icon : {opIcon, myIcon}) {
        icon->preserveAspect = true;
        icon->raycastTarget = false;
    }
    slider->setValue(0.5f);

    auto* health = bar->gameObject()->addComponent<HealthBar>();
    health->fillImage = fill;
    health->iconSlider = slider;
    health->myIcon = myIcon;
    health->opIcon = opIcon;
    return health;
}

// The banner shows at game over: the score line and the health bar ride above it, and under
// the HUD's screens (pause, replay), which draw after them.
void liftHudAboveBanner(engine::GameObject* hud) {
    engine::GameObject* lift = menukit::fullScreen(hud, "BannerLift");
    lift->transform()->setAsFirstSibling();
    std::vector<engine::RectTransform*> moved;
    for (engine::Transform* t : hud->transform()->children())
        if (t->gameObject()->name() == "ScorePlate" || t->gameObject()->name() == "textInfo" ||
            t->gameObject()->name() == "HealthBar")
            moved.push_back(static_cast<engine::RectTransform*>(t));
    for (engine::RectTransform* r : moved) r->setParent(lift->transform(), false);
    menukit::liftAboveBanner(hud, {menukit::rectOf(lift)});
}

bool storyDialogueWanted(const std::string& id) {
    LevelController* run = LevelController::ins.get();
    if (!run || run->gameMode != GameMode::StoryMode) return false;
    return engine::Resources::current().find("maps/" + id + "Dialogue", {".txt", ""}).has_value();
}

// In a story run the stage of a song with a conversation opens with the dialogue box, ahead
// of its own start animations.
void wrapStageWithDialogue(const std::string& id) {
    engine::Resources& res = engine::Resources::current();
    const std::string path = std::string(StageLoader::kFolder) + "/" + id;
    if (!res.hasPrefab(path)) return;
    res.registerPrefab(path, [path, id] {
        engine::GameObject* stage = StageLoader::load(path);
        MapData* map = stage ? stage->getComponent<MapData>() : nullptr;
        if (map && storyDialogueWanted(id)) {
            engine::GameObject* box = buildDialogBox(map);
            map->listStartAnimation.insert(map->listStartAnimation.begin(), engine::Ref<engine::GameObject>(box));
        }
        return stage;
    });
}

// From the screen's bottom edge, like the menus' toasts: just above the lanes' middle.
constexpr float kRoundToastY = 1060;

void buildGame() {
    using engine::GameObject;
    // The round may be the first scene (--scene Game): the run state comes first.
    ensureRunState();
    engine::Resources& res = engine::Resources::current();
    registerGameTemplates(res);
    const RoundArt& art = RoundArt::current();
    if (!res.hasPrefab(kTouchEffect)) {
        std::vector<engine::Color> colors = art.laneColors;
        res.registerPrefab(kTouchEffect, [colors] { return buildTouchEffect(colors); });
    }
    if (!GameStatic::ins) GameObject::create("GameStatic")->addComponent<GameStatic>(sharedCatalogue());
    addGameSounds();
    auto* colors = GameObject::create("GameColors")->addComponent<GameColors>();
    colors->boxColors.assign(std::begin(kCountColors), std::end(kCountColors));
    // The round's debug commands ("kc", "sc") and test keys.
    GameObject::create("DebugList")->addComponent<DebugList>();
    Song* song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
    if (song) wrapStageWithDialogue(song->id);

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

    RoundHud hud;
    const RoundHudArt hudArt = art.hudArt();
    buildRoundHud(&hud, &hudArt);
    HealthBar* health = buildHealthBar(hud.root);
    liftHudAboveBanner(hud.root);
    // The round tells the player of a downloaded song it cannot play, between the stage and
    // the lanes, clear of the count-down.
    menukit::buildToastLayer(kRoundToastY);

    GameObject* root = GameObject::create("GameController");
    auto* gc = root->addComponent<GameController>();
    gc->services = std::make_shared<GameSceneServices>(gc);
    gc->debugSettings = std::make_shared<SettingController>();
    gc->mainCamera = cam;
    gc->background = bg->transform();
    gc->boxsContainer = container->transform();
    gc->musicController = music;
    gc->healthBar = health;
    gc->gameUI = PortRef<IRoundHud>(hud.gameUI);
    gc->touchEffectPrefab = kTouchEffect;
    hud.gameUI->gameController = PortRef<IRoundHudController>(gc);
    // Lanes at the spawn height; the tap line comes from the configuration.
    for (size_t i = 0; i < 4; ++i)
        gc->defaulBoxPos[i] = child(root->transform(), "Lane", {kGameLaneX[i], 5.1f, 0});
    gc->topTransform = child(root->transform(), "TopLine", {0, 6.f, 0});
    gc->bottom1Transform = child(root->transform(), "BottomLine", {0, -5.f, 0});
    gc->gGameOver = hud.gameOverScreen;

    auto* clock = root->addComponent<RoundClock>();
    clock->music = music;
    TimeMusicTrigger::roundClock = PortRef<IRoundClock>(clock);

    if (GameStatic* state = GameStatic::ins.get()) {
        state->gameController = PortRef<RoundPort>(gc);
        // Where the boxes' score numbers would float, in the stage's space.
        state->boxScoreArea = GameObject::create("BoxScoreArea")->transform();
        // Application pauses act only on this screen.
        state->currentScreen = GameScreen::GAME_SCREEN;
    }
}

}  // namespace

void registerGameScene(engine::App& app) { app.scenes().registerScene("Game", buildGame); }

bool prepareSongRound(const std::string& songId, DifficultMode difficulty, std::string& error) {
    // No boot scene on this road: the cached remote values must still reach the round.
    ensureRemoteConfig();
    if (!LevelController::ins) {
        auto* level = engine::GameObject::create("LevelController");
        level->addComponent<LevelController>(sharedCatalogue());
        engine::dontDestroyOnLoad(level);
    }
    LevelController* run = LevelController::ins.get();
    const auto& songs = run->songData ? run->songData->listSong : std::vector<Song>{};
    bool known = false;
    for (const Song& s : songs) known = known || s.id == songId;
    if (!known) {
        error = "unknown song '" + songId + "'";
        return false;
    }
    run->StartGame(GameMode::FreePlay, songId, true);
    run->gameDifficultMode = difficulty;
    return true;
}
