/*
 * Builds two screens in code: the title scene and the boot loading screen. Both start from a
 * canvas fitted to the safe area and place their elements with the same small helpers. Pictures
 * are optional: an element first gets a flat or transparent colour, then its art if that can be
 * loaded, and the logo and play button get a text label when it cannot. On the title, the
 * background and the play button both lead to the home controller's entry call. On the boot
 * screen, a loading component is given the bar and percentage text it drives.
 */
#include "scenes/MainScene.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/PictureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/loading/LoadingScreen.h"
#include "framework/motion/ScaleInOut.h"
#include "framework/widgets/ProgressBar.h"
#include "menus/HomeController.h"
#include "scenes/Scenes.h"
#include "scenes/kit/MenuKit.h"
#include "state/config/GameConfig.h"

using namespace engine;

namespace {

const Color kBackdrop(0.09f, 0.07f, 0.16f);
const Color kAccent(0.98f, 0.55f, 0.22f);
const Color kInkText(0.169f, 0.114f, 0.180f);  // white would not read on the orange face

// The cast is unchecked, so it is valid only for objects created with a RectTransform, as the
// helpers here do.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// The canvas `name`, fitted to the safe area: answers its "SafeArea", where the screen is built.
GameObject* canvasRoot(const std::string& name) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->addComponent<ui::CanvasScaler>();
    go->addComponent<ui::Canvas>();
    return CanvasHelper::install(go);
}

// The parent must not be null. It is set before the size and position, so both are read in the
// parent's space.
GameObject* uiChild(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    RectTransform* rt = rectOf(go);
    rt->setParent(parent->transform(), false);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return go;
}

GameObject* fullScreen(GameObject* parent, const std::string& name) {
    GameObject* go = uiChild(parent, name, {0, 0}, {0, 0});
    rectOf(go)->stretchToParent();
    return go;
}

// The drawn picture when the build has it, else the flat colour stays.
void useArt(ui::Image* image, const std::string& name) {
    // Without a picture cache, or without the picture, the image is left as the caller set it.
    // Callers test `image->sprite` afterwards to decide whether a text label is needed.
    PictureCache* pictures = PictureCache::current();
    auto sprite = pictures ? pictures->screenSprite("art/title/" + name, PictureCache::Decode::Now) : nullptr;
    if (!sprite) return;
    image->sprite = std::move(sprite);
    image->color = Color::white();
}

// Ignores taps, so a label lying over a button does not take them from it. The text is returned so
// that a caller can change its defaults, as the play button does with the colour.
ui::Text* label(GameObject* parent, const std::string& name, const std::string& text, float size,
                Vector2 box, Vector2 position) {
    auto* t = uiChild(parent, name, box, position)->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = ui::FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    t->raycastTarget = false;
    return t;
}

void buildMain() {
    addGameSounds();
    GameObject* root = canvasRoot("HomeCanvas");
    auto* home = root->addComponent<HomeController>();
    // The tap handlers hold this reference and test it at each tap, instead of relying on a raw
    // pointer to the controller.
    Ref<HomeController> target = home;

    // A tap anywhere on the title enters, as the play button does.
    GameObject* bg = fullScreen(root, "Background");
    auto* bgImage = bg->addComponent<ui::Image>();
    bgImage->color = kBackdrop;
    useArt(bgImage, "background");
    bg->addComponent<ui::Button>()->onClick.subscribe([target] {
        if (target) target->EnterGame();
    });
    menukit::floatingNotes(root);

    // The logo art is 480x260: kept in proportion.
    GameObject* logo = uiChild(root, "Logo", {840, 455}, {0, 380});
    auto* logoImage = logo->addComponent<ui::Image>();
    // Fully transparent until art is set: without the picture the logo box draws nothing of its
    // own and only the label below shows. The play button instead starts in the accent colour, so
    // it stays visible as a button.
    logoImage->color = Color(0, 0, 0, 0);
    logoImage->raycastTarget = false;
    useArt(logoImage, "logo");
    if (!logoImage->sprite) label(logo, "Title", "Ballad Lane", 130, {840, 455}, {0, 0});

    // The art's own proportions (340x120), so its round ends stay round.
    GameObject* play = uiChild(root, "PlayButton", {482, 170}, {0, -420});
    auto* playImage = play->addComponent<ui::Image>();
    playImage->color = kAccent;
    useArt(playImage, "playButton");
    play->addComponent<ui::Button>()->onClick.subscribe([target] {
        if (target) target->EnterGame();
    });
    if (!playImage->sprite) label(play, "Text", "Chơi ngay", 72, {482, 170}, {0, 0})->color = kInkText;
    play->addComponent<ScaleInOut>();  // breathes, so the way in is plain
}

}  // namespace

void registerMainScene(App& app) {
    // Opened first (--scene Main), the title still leads into a round with its run state.
    app.scenes().registerScene("Main", [] {
        ensureRunState();
        buildMain();
    });
}

void buildBootScene() {
    GameObject* root = canvasRoot("BootCanvas");
    auto* bg = fullScreen(root, "Background")->addComponent<ui::Image>();
    bg->color = kBackdrop;
    bg->raycastTarget = false;
    useArt(bg, "boot");

    // The same box as on the title: 1.75 times the 480x260 art, since 480 x 1.75 = 840 and 260 x
    // 1.75 = 455.
    GameObject* logo = uiChild(root, "Logo", {840, 455}, {0, 300});
    auto* logoImage = logo->addComponent<ui::Image>();
    logoImage->color = Color(0, 0, 0, 0);
    logoImage->raycastTarget = false;
    useArt(logoImage, "logo");
    if (!logoImage->sprite) label(logo, "Title", "Ballad Lane", 130, {840, 455}, {0, 0});

    // The bar grows rightwards from the frame's left edge.
    GameObject* frame = uiChild(root, "LoadingBar", {680, 70}, {0, -520});
    auto* frameImage = frame->addComponent<ui::Image>();
    frameImage->color = Color(1, 1, 1, 0.15f);
    frameImage->raycastTarget = false;
    useArt(frameImage, "loadBarBack");

    // Added before the fill is made, because its minimum and maximum widths size the fill and the
    // progress bar below.
    auto* screen = root->addComponent<LoadingScreen>();
    GameObject* fillGo = uiChild(frame, "Fill", {screen->minFillWidth, 46}, {23, 0});
    RectTransform* fillRect = rectOf(fillGo);
    // Anchors and pivot sit at the middle of the left edge, so a change of width moves only the
    // right end. With a centred pivot the bar would grow both ways.
    fillRect->setAnchors({0, 0.5f}, {0, 0.5f});
    fillRect->setPivot({0, 0.5f});
    auto* fill = fillGo->addComponent<ui::Image>();
    fill->color = kAccent;
    fill->raycastTarget = false;
    useArt(fill, "loadBarFill");

    screen->fill = fill;
    auto* bar = fillGo->addComponent<ProgressBar>();
    // The bar resizes this rectangle between the loading screen's own two widths, so both
    // components agree on the range.
    bar->progressBar = fillRect;
    bar->progressWidth = screen->maxFillWidth;
    bar->minWidth = screen->minFillWidth;
    screen->progressBar = bar;
    // The bar's frame is 70 high around -520, so it ends at -555; this box is 90 high around -620
    // and starts at -575, which leaves a gap of 20.
    screen->percentText = label(root, "PercentText", "0%", 48, {1000, 90}, {0, -620});
    screen->networkHintTimeMs = GameConfig::networkHintTimeMs;
}
