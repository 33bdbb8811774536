/*
 * Builds the round's HUD, the touch burst and the tutorial page in code. buildRoundHud makes the
 * canvas with its GameUI, then the score line, judgement pictures, count-down, pause button and
 * three hidden panel screens, and hands the parts to GameUI or to the RoundHud answer as it goes.
 * Pictures come from RoundHudArt, and a missing one is replaced by a flat fill or a label. Button
 * handlers are wired last, once the screens exist, and hold weak handles.
 */
#include "round/hud/RoundHudBuilder.h"

#include <cmath>

#include "engine/gfx/ParticleBurst.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/Palette.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/sound/ClickSounds.h"
#include "framework/sound/PlayOnEnable.h"
#include "round/hud/GameUI.h"
#include "round/hud/Tutorial.h"
#include "round/hud/dialogue/DialogBuilder.h"
#include "round/hud/effects/TextScoreBonusEffect.h"
#include "round/hud/effects/TouchEffect.h"
#include "round/stage/SpriteLibrary.h"

using namespace engine;

namespace {

constexpr int kHudSortingOrder = 10;
// The pause, revival and game-over screens cover the story dialogue too, and take its taps.
constexpr int kRoundScreensSortingOrder = kDialogSortingOrder + 10;

// Holds only for objects made with createWith<RectTransform>; the cast is not checked.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

Color ink(const char* hex, float alpha = 1.f) {
    const palette::Rgb c = palette::rgb(hex);
    // The opacity is given from 0 to 1 and rounded to a byte: 0.5 becomes 127.5 and then 128.
    return Color::rgb255(c.r, c.g, c.b, static_cast<int>(std::lround(alpha * 255)));
}

GameObject* uiChild(GameObject* parent, const std::string& name, Vector2 size = {0, 0}, Vector2 pos = {0, 0},
                    Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    auto* rt = rectOf(go);
    // One point serves as both anchors, so the size is fixed; fullScreen and the score line
    // stretch instead.
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

GameObject* fullScreen(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    rectOf(go)->stretchToParent();
    return go;
}

ui::Text* label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 size,
                Vector2 pos, Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* go = uiChild(parent, name, size, pos, anchor);
    auto* t = go->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    // Taps pass through the words to whatever lies under them, such as a button's picture.
    t->raycastTarget = false;
    return t;
}

ui::Image* picture(GameObject* go, const std::shared_ptr<Sprite>& sprite, Color fallback) {
    auto* img = go->addComponent<ui::Image>();
    img->sprite = sprite;
    // White leaves the sprite's own colours untouched; the fallback is only for a flat box, which
    // also has no aspect to keep.
    img->color = sprite ? Color::white() : fallback;
    img->preserveAspect = static_cast<bool>(sprite);
    return img;
}

ui::Button* button(GameObject* parent, const std::string& name, const std::string& text, Vector2 size, Vector2 pos,
                   Color fill, const std::shared_ptr<Sprite>& sprite = nullptr) {
    GameObject* go = uiChild(parent, name, size, pos);
    auto* img = picture(go, sprite, fill);
    auto* b = go->addComponent<ui::Button>();
    b->targetGraphic = img;
    addClickSound(go);
    if (!text.empty()) {
        auto* t = label(go, "Text", text, 48.f, size, {0, 0});
        // From here the label follows the button's size rather than the size it was made with.
        rectOf(t->gameObject())->stretchToParent();
    }
    return b;
}

// Panel layout in reference pixels: the box, the art's title ribbon and subtitle, and the two
// button rows under them (the art draws its own title and subtitle; without it, labels do).
constexpr Vector2 kPanelSize{820.f, 760.f};
constexpr float kPanelTitleY = 300.f;
constexpr float kPanelSubY = 54.f;
constexpr Vector2 kPanelButton{520.f, 140.f};
// The two rows sit 170 apart, so buttons 140 high leave a gap of 30.
constexpr float kPanelButtonY[2] = {-54.f, -224.f};

// A hidden full-screen dimmer with its panel ("Panel"), answered as the screen object.
GameObject* panelScreen(GameObject* root, const std::string& name, float dim, const std::shared_ptr<Sprite>& art,
                        Color fallback, const char* title, const char* sub) {
    GameObject* screen = fullScreen(root, name);
    // A canvas of its own lifts the screen out of the HUD's order 10 to 90, above the dialogue box
    // at 80.
    auto* layer = screen->addComponent<ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kRoundScreensSortingOrder;
    // The dimmer is a plain picture; unlike the score plate, its raycast target is not switched
    // off, as it has to stop touches meant for the round.
    picture(screen, nullptr, Color{0.f, 0.f, 0.f, dim});
    GameObject* box = uiChild(screen, "Panel", kPanelSize, {0, 0});
    picture(box, art, fallback);
    if (!art) {
        label(box, "Title", title, 64.f, {760.f, 110.f}, {0.f, kPanelTitleY});
        label(box, "Subtitle", sub, 40.f, {760.f, 90.f}, {0.f, kPanelSubY});
    }
    screen->setActive(false);
    // Added hidden: the panel grows from nothing each time its screen opens.
    box->addComponent<ShowAnimation>();
    return screen;
}

// A panel's button: its drawn face with the words in the face's ink, or a flat fill with white
// words when the content has no face.
ui::Button* panelButton(GameObject* screen, const std::string& name, const std::string& text, int row, Color fill,
                        const std::shared_ptr<Sprite>& face = nullptr) {
    // Relies on the child name that panelScreen gives the box; the two must change together. The
    // row has to be 0 or 1, as it indexes kPanelButtonY unchecked.
    GameObject* box = screen->transform()->find("Panel")->gameObject();
    ui::Button* b = button(box, name, text, kPanelButton, {0.f, kPanelButtonY[row]}, fill, face);
    if (face) {
        // picture() keeps a sprite's aspect, which could leave the face smaller than the button's
        // 520 by 140; here it fills the whole rectangle.
        if (auto* img = b->gameObject()->getComponent<ui::Image>()) img->preserveAspect = false;
        // The panel's screen is already inactive at this point, hence the true, which takes in
        // texts on hidden objects.
        for (auto* t : b->gameObject()->getComponentsInChildren<ui::Text>(true)) {
            t->color = ink(palette::kInk);
            t->fontStyle = ui::FontStyle::Bold;
            // Centred on the face, above its drop shadow.
            rectOf(t->gameObject())->setAnchoredPosition({0.f, 6.f});
        }
    }
    return b;
}

std::shared_ptr<Sprite> optionalSprite(const std::string& path) {
    // Looked for first so a picture the content does not ship stays quiet.
    App* app = App::current();
    // Order matters: Resources::current() is asked only once the service is known to exist. With
    // no app at all, every picture is simply absent and the HUD falls back to fills and labels.
    if (!app || !app->service<Resources>()) return nullptr;
    if (!Resources::current().find(path, {".png"})) return nullptr;
    auto* lib = SpriteLibrary::current();
    return lib ? lib->get(path) : nullptr;
}

}  // namespace

RoundHudArt loadRoundHudArt() {
    RoundHudArt art;
    static const char* countNames[4] = {"countdown_go", "countdown_1", "countdown_2", "countdown_3"};
    for (int k = 0; k < 4; ++k) art.countDown[k] = optionalSprite(std::string("art/round/") + countNames[k]);
    art.pauseButton = optionalSprite("art/round/pause_button");
    art.pausePanel = optionalSprite("art/round/pause_panel");
    art.replayPanel = optionalSprite("art/round/replay_panel");
    art.gameOverPanel = optionalSprite("art/round/game_over_panel");
    art.resumeFace = optionalSprite("art/round/button/panel_resume");
    art.exitFace = optionalSprite("art/round/button/panel_exit");
    art.reviveFace = optionalSprite("art/round/button/panel_revive");
    art.giveUpFace = optionalSprite("art/round/button/panel_giveUp");
    // The order must match ratingNames and the pics array in buildRoundHud, which pair with this
    // one by index.
    static const char* ratings[4] = {"PERFECT", "GOOD", "COOL", "BAD"};
    for (int k = 0; k < 4; ++k) art.judgement[k] = optionalSprite(std::string("art/judgement/") + ratings[k]);
    return art;
}

GameObject* buildRoundHud(RoundHud* parts, const RoundHudArt* givenArt) {
    RoundHudArt loaded;
    // The files are looked up only when the caller gives no art. The local copy lives to the end
    // of the function, so the reference below stays good.
    if (!givenArt) loaded = loadRoundHudArt();
    const RoundHudArt& art = givenArt ? *givenArt : loaded;
    RoundHud hud;

    GameObject* canvas = GameObject::createWith<RectTransform>("GameUI");
    canvas->addComponent<ui::CanvasScaler>();
    canvas->addComponent<ui::Canvas>()->sortingOrder = kHudSortingOrder;
    // The parts go under the object that install answers, while GameUI sits on the canvas. The
    // caller gets the canvas, and hud.root gives the inner object.
    GameObject* root = CanvasHelper::install(canvas);
    auto* ui = canvas->addComponent<GameUI>();
    hud.root = root;
    hud.gameUI = ui;

    // Score line along the bottom, on a plate of its own so no stage washes it out.
    // Both span the safe width (the whole 1080 on a screen without unsafe edges).
    GameObject* plate = uiChild(root, "ScorePlate", {0.f, 130.f}, {0.f, 65.f}, {0.5f, 0.f});
    // Replaces the single anchor point from uiChild with the left and right edges. The width then
    // counts as a difference from the parent's: 0 spans it all, and the text's -40 leaves 1040 of
    // 1080.
    rectOf(plate)->setAnchors({0.f, 0.f}, {1.f, 0.f});
    picture(plate, nullptr, ink(palette::kScorePlate, palette::kScorePlateAlpha))->raycastTarget = false;
    hud.scoreLine = label(root, "textInfo", "", 36.f, {-40.f, 110.f}, {0.f, 70.f}, {0.5f, 0.f});
    rectOf(hud.scoreLine->gameObject())->setAnchors({0.f, 0.f}, {1.f, 0.f});
    hud.scoreLine->color = Color::white();
    ui->textInfo = hud.scoreLine;

    // Judgement pictures with their text, for stages without their own.
    GameObject* judge = uiChild(root, "TextScoreBonusEffect", {600.f, 240.f}, {0.f, 220.f});
    auto* effect = judge->addComponent<TextScoreBonusEffect>();
    static const char* ratingNames[4] = {"PERFECT", "GOOD", "COOL", "BAD"};
    static const Color ratingColors[4] = {{1.f, 0.85f, 0.2f}, {0.3f, 1.f, 0.45f}, {0.35f, 0.8f, 1.f}, {1.f, 0.35f, 0.35f}};
    GameObject* pics[4];
    for (int k = 0; k < 4; ++k) {
        pics[k] = uiChild(judge, std::string("gText") + ratingNames[k], {420.f, 140.f}, {0.f, 40.f});
        // Either way pics[k] is the object that gets shown and hidden; the label is put in a
        // child, so the effect need not know which one it has.
        if (art.judgement[k]) {
            picture(pics[k], art.judgement[k], Color::white())->raycastTarget = false;
        } else {
            auto* t = label(pics[k], "Text", ratingNames[k], 90.f, {420.f, 140.f}, {0, 0});
            t->color = ratingColors[k];
        }
        // Hidden before PlayOnEnable is added to the PERFECT picture, so building the HUD does not
        // count as showing it.
        pics[k]->setActive(false);
    }
    // A PERFECT glints each time it shows.
    pics[0]->addComponent<PlayOnEnable>()->soundFx = "sparkle";
    effect->gTextPerfect = pics[0];
    effect->gTextGood = pics[1];
    effect->gTextCool = pics[2];
    effect->gTextBad = pics[3];
    effect->colorEffectPerfect = ratingColors[0];
    effect->colorEffectGood = ratingColors[1];
    effect->colorEffectCool = ratingColors[2];
    effect->colorEffectBad = ratingColors[3];
    effect->mainText = label(judge, "mainText", "", 56.f, {600.f, 80.f}, {0.f, -70.f});
    hud.judgement = effect;
    ui->judgementEffect = effect;

    // Count-down in the middle of the screen.
    GameObject* countPanel = uiChild(root, "gStartGameCountDown", {600.f, 600.f}, {0.f, 100.f});
    static const char* countTexts[4] = {"Bắt đầu!", "1", "2", "3"};
    for (int k = 0; k < 4; ++k) {
        GameObject* pic = uiChild(countPanel, "CountDown" + std::to_string(k), {520.f, 520.f}, {0, 0});
        if (art.countDown[k]) picture(pic, art.countDown[k], Color::white())->raycastTarget = false;
        else label(pic, "Text", countTexts[k], k == 0 ? 120.f : 260.f, {520.f, 520.f}, {0, 0});
        pic->setActive(false);
        // The order is tied to GameUI's steps: element 0 is the go picture, shown last at step 1,
        // and element 3 is the "3", shown first at step 4.
        ui->listCountDown.push_back(pic);
    }
    // The pictures are hidden one by one and the panel as a whole: GameUI shows the panel first
    // and a picture only at each step.
    countPanel->setActive(false);
    ui->gStartGameCountDown = countPanel;

    // Pause button in the top right corner, above the singers' heads; made before the screens so
    // their dim covers it.
    GameObject* pauseBtnObj = uiChild(root, RoundHudNames::kPause, {130.f, 130.f}, {-90.f, -85.f}, {1.f, 1.f});
    // The button is anchored to the top right corner, so its negative offsets move it inward: 90
    // to the left and 85 down.
    auto* pauseImg = picture(pauseBtnObj, art.pauseButton, Color{1.f, 1.f, 1.f, 0.85f});
    hud.pauseButton = pauseBtnObj->addComponent<ui::Button>();
    hud.pauseButton->targetGraphic = pauseImg;
    addClickSound(pauseBtnObj);
    if (!art.pauseButton) label(pauseBtnObj, "Text", "II", 64.f, {130.f, 130.f}, {0, 0})->color = Color::black();

    // The three screens dim the round and block touches under it; each holds a panel with two
    // buttons under its title and subtitle.
    GameObject* pause = panelScreen(root, "PauseScreen", 0.6f, art.pausePanel, Color{0.16f, 0.12f, 0.26f, 0.95f},
                                    RoundHudTexts::kPauseTitle, RoundHudTexts::kPauseSub);
    hud.resumeButton = panelButton(pause, RoundHudNames::kResume, RoundHudTexts::kResume, 0, ink(palette::kResumeFill),
                                   art.resumeFace);
    hud.exitButton = panelButton(pause, RoundHudNames::kExit, RoundHudTexts::kExit, 1, ink(palette::kExitFill), art.exitFace);
    hud.pauseScreen = pause;
    // GameUI keeps this handle for pauses that do not come from the button; the button's handlers
    // get the screen through pauseRef instead.
    ui->gPauseScreen = pause;

    // Replay screen: the revival offer after a death.
    GameObject* replay = panelScreen(root, "ReplayScreen", 0.7f, art.replayPanel, Color{0.2f, 0.1f, 0.16f, 0.95f},
                                     RoundHudTexts::kReplayTitle, RoundHudTexts::kReplaySub);
    hud.reviveButton = panelButton(replay, RoundHudNames::kRevive, RoundHudTexts::kRevive, 0, ink(palette::kReviveFill),
                                   art.reviveFace);
    hud.giveUpButton = panelButton(replay, RoundHudNames::kGiveUp, RoundHudTexts::kGiveUp, 1, ink(palette::kGiveUpFill),
                                   art.giveUpFace);
    // Only GameUI is given this screen; it shows and hides it through ShowReplayScreen and
    // HideReplayScreen.
    ui->gReplayScreen = replay;

    // Game-over screen: the ways out once the revival is declined or lost.
    GameObject* over = panelScreen(root, "GameOverScreen", 0.7f, art.gameOverPanel, Color{0.14f, 0.1f, 0.18f, 0.95f},
                                   RoundHudTexts::kGameOverTitle, RoundHudTexts::kGameOverSub);
    hud.gameOverReplayButton = panelButton(over, RoundHudNames::kGameOverReplay, RoundHudTexts::kReplaySong, 0,
                                           ink(palette::kResumeFill), art.resumeFace);
    hud.gameOverHomeButton = panelButton(over, RoundHudNames::kGameOverHome, RoundHudTexts::kExit, 1,
                                         ink(palette::kExitFill), art.exitFace);
    // The other way round from the replay screen: GameUI gets no handle to this one, so a caller
    // shows it through the parts.
    hud.gameOverScreen = over;

    // The buttons reach the GameUI through a weak handle: the scene may go first.
    Ref<GameUI> self(ui);
    Ref<GameObject> pauseRef(pause);
    hud.pauseButton->onClick.subscribe([self, pauseRef] {
        if (auto* g = self.get()) g->OnPauseButtonClick(pauseRef.get());
    });
    hud.resumeButton->onClick.subscribe([self, pauseRef] {
        if (auto* g = self.get()) g->OnPauseScreenPlayButtonClick(pauseRef.get());
    });
    hud.exitButton->onClick.subscribe([self] {
        if (auto* g = self.get()) g->OnPauseScreenExitButtonClick();
    });
    hud.reviveButton->onClick.subscribe([self] {
        if (auto* g = self.get()) g->ShowAdsRewardToRevival();
    });
    hud.giveUpButton->onClick.subscribe([self] {
        if (auto* g = self.get()) g->OnReplayScreenGiveUpClick();
    });
    // Home after a game over takes the same road as exit from the pause screen, ending in the
    // controller's GoToHome.
    hud.gameOverHomeButton->onClick.subscribe([self] {
        if (auto* g = self.get()) g->OnPauseScreenExitButtonClick();
    });
    hud.gameOverReplayButton->onClick.subscribe([self] {
        if (auto* g = self.get()) g->OnGameOverReplayClick();
    });

    // Copied last, so the caller sees a complete set; parts may be null when only the canvas is
    // wanted.
    if (parts) *parts = hud;
    return canvas;
}

std::vector<Color> defaultLaneColors() {
    return {{0.78f, 0.36f, 0.95f}, {0.2f, 0.85f, 1.f}, {0.3f, 0.95f, 0.4f}, {1.f, 0.35f, 0.4f}};
}

GameObject* buildTouchEffect(const std::vector<Color>& laneColors) {
    GameObject* go = GameObject::create("TouchEffect");
    auto* burst = go->addComponent<engine::ParticleBurst>();
    // Taken from its pool (enabled) on each PERFECT, it bursts; the round then gives it its lane.
    go->addComponent<PlayOnEnable>();
    auto* effect = go->addComponent<TouchEffect>();
    effect->particle = burst;
    // An empty list would leave the effect without a colour to pick, so the defaults step in.
    effect->colorLane = laneColors.empty() ? defaultLaneColors() : laneColors;
    return go;
}

Tutorial* buildTutorial(GameObject* parent, const std::vector<std::shared_ptr<Sprite>>& pages,
                        const std::vector<std::string>& captions) {
    // Without a parent the tutorial is a root object of its own and is not stretched.
    GameObject* panel = parent ? fullScreen(parent, "Tutorial") : GameObject::createWith<RectTransform>("Tutorial");
    picture(panel, nullptr, Color{0.f, 0.f, 0.f, 0.75f});
    GameObject* pic = uiChild(panel, "Page", {900.f, 1100.f}, {0.f, 180.f});
    // The first page and caption are placed here by hand, so the panel is already filled before
    // the first tap on next. Empty lists give a flat box and an empty text.
    auto* img = picture(pic, pages.empty() ? nullptr : pages.front(), Color{0.2f, 0.2f, 0.3f});
    img->raycastTarget = false;
    auto* caption = label(panel, "Caption", captions.empty() ? "" : captions.front(), 48.f, {960.f, 200.f},
                          {0.f, -520.f});
    // On the round panels' face, like every other button; the flat fill only without the art.
    const std::shared_ptr<Sprite> nextFace = optionalSprite("art/round/button/panel_next");
    auto* next = button(panel, "NextButton", "Tiếp theo", {520.f, 140.f}, {0.f, -720.f}, ink(palette::kNextFill), nextFace);
    if (nextFace)
        if (auto* t = next->gameObject()->getComponentInChildren<ui::Text>()) t->color = ink(palette::kResumeFace.ink);
    auto* tutorial = panel->addComponent<Tutorial>();
    tutorial->sprites = pages;
    tutorial->descriptions = captions;
    tutorial->currentImage = img;
    tutorial->currentDescription = caption;
    Ref<Tutorial> self(tutorial);
    next->onClick.subscribe([self] {
        if (auto* t = self.get()) t->nextStep();
    });
    return tutorial;
}
