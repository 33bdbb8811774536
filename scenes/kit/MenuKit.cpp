/*
 * Builds the menus' screens from small pieces: child makes a placed rectangle, and picture, text
 * and button each put components on one. Art is optional, since a missing sprite leaves a fallback
 * colour and, on a button, brings out its caption. buildMenuScene sets up the screen's canvas,
 * then a popup canvas and a toast canvas ordered above it, and links the popup manager with the
 * scene controller. The toast layer uses liftAboveBanner to stay clear of the banner.
 */
#include "scenes/kit/MenuKit.h"

#include "ads/BannerArea.h"
#include "engine/gfx/PictureCache.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/motion/MovingLopUI.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "framework/sound/ClickSounds.h"
#include "framework/toast/ToastHolder.h"
#include "scenes/kit/PopupTemplates.h"

using namespace engine;

namespace menukit {

namespace {
// Above every screen, below the loading overlays (900 and 1000); toasts above popups.
constexpr int kPopupSortingOrder = 500;
constexpr int kToastSortingOrder = 600;
// A toast's bottom edge starts 400 below its holder and rises 50: the holder rides this far
// above the banner strip, so the toast starts 40 above the banner, whatever its height.
constexpr float kToastY = 440;
}  // namespace

RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A null parent is allowed and leaves the new object without one; size and position are set after
// parenting.
GameObject* child(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    RectTransform* rt = rectOf(go);
    if (parent) rt->setParent(parent->transform(), false);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return go;
}

GameObject* fullScreen(GameObject* parent, const std::string& name) {
    GameObject* go = child(parent, name, {0, 0}, {0, 0});
    rectOf(go)->stretchToParent();
    return go;
}

std::shared_ptr<Sprite> art(const std::string& path) {
    // Decoded when first drawn, so a panel built hidden costs no decoding until it shows.
    PictureCache* pictures = PictureCache::current();
    // Null when there is no picture cache, which callers treat like missing art.
    return pictures ? pictures->screenSprite(path, PictureCache::Decode::WhenDrawn) : nullptr;
}

ui::Image* picture(GameObject* parent, const std::string& name, const std::string& artPath, Vector2 size,
                   Vector2 position, Color fallback) {
    auto* image = child(parent, name, size, position)->addComponent<ui::Image>();
    // Pictures let touches through unless the caller turns this back on, as button does for its
    // face.
    image->raycastTarget = false;
    image->sprite = artPath.empty() ? nullptr : art(artPath);
    // White shows the sprite in its own colours. A caller that passes a fully transparent fallback
    // gets nothing on screen when the art is missing.
    image->color = image->sprite ? Color::white() : fallback;
    return image;
}

ui::Text* text(GameObject* parent, const std::string& name, const std::string& value, float fontSize, Vector2 box,
               Vector2 position, Color color, bool bold) {
    auto* t = child(parent, name, box, position)->addComponent<ui::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // Otherwise a caption would take the taps meant for the button under it.
    t->raycastTarget = false;
    return t;
}

ui::Button* button(GameObject* parent, const std::string& name, const std::string& artPath, Vector2 size,
                   Vector2 position, const std::string& label, std::function<void()> onClick, bool alwaysLabel) {
    ui::Image* face = picture(parent, name, artPath, size, position, kAccent);
    face->raycastTarget = true;
    auto* b = face->gameObject()->addComponent<ui::Button>();
    addClickSound(face->gameObject());
    // An empty std::function throws when called, so a button without a handler subscribes nothing.
    if (onClick) b->onClick.subscribe(std::move(onClick));
    // The caption stands in for missing art, unless alwaysLabel asks for it over the art as well.
    // Its font is 0.42 of the button's height, capped at 56: a height of 100 gives 42, while 150
    // would give 63 and is held to 56.
    if (!label.empty() && (alwaysLabel || !face->sprite))
        text(face->gameObject(), "Text", label, std::min(56.f, size.y * 0.42f), size, {0, 0}, kInk);
    return b;
}

void floatingNotes(GameObject* parent) {
    struct Note {
        const char* art;
        Vector2 at;  // fraction of the screen, from the bottom left
    };
    // Where the backdrop art had them drawn.
    static const Note notes[] = {{"art/title/note_single", {0.153f, 0.370f}},
                                 {"art/title/note_pair", {0.838f, 0.286f}},
                                 {"art/title/note_pair", {0.227f, 0.161f}},
                                 {"art/title/note_single", {0.764f, 0.432f}}};
    constexpr float kSway = 24.f, kSpeed = 0.8f;  // a slow drift of a few pixels either way
    const Color ink(kCream.r, kCream.g, kCream.b, 0.55f);
    for (const Note& n : notes) {
        ui::Image* note = picture(parent, "FloatingNote", n.art, {84, 84}, {0, 0}, Color(0, 0, 0, 0));
        // picture has just set white for a found sprite, so the translucent ink goes on
        // afterwards. A missing sprite keeps its clear fallback; tinting it too would show a plain
        // square.
        if (note->sprite) note->color = ink;
        // Both anchors on one point place the note by fraction of the parent: 0.153 across a
        // parent 1000 wide is 153 from its left edge.
        rectOf(note->gameObject())->setAnchors(n.at, n.at);
        auto* sway = note->gameObject()->addComponent<MovingLopUI>();
        sway->range = kSway;
        sway->speed = kSpeed;
    }
}

MenuScene buildMenuScene(const std::string& canvasName) {
    MenuScene s;
    s.root = GameObject::createWith<RectTransform>(canvasName);
    s.root->addComponent<ui::CanvasScaler>();
    s.root->addComponent<ui::Canvas>();
    s.controller = s.root->addComponent<SceneControllerBase>();
    // Screens put their content under this area, not under the root that carries the canvas.
    s.canvas = CanvasHelper::install(s.root);

    // Popups get a canvas of their own, so its sorting order lifts them all over the screen
    // whatever order the screen's objects were made in.
    GameObject* layer = GameObject::createWith<RectTransform>("PopupLayer");
    layer->addComponent<ui::CanvasScaler>();
    auto* layerCanvas = layer->addComponent<ui::Canvas>();
    layerCanvas->sortingOrder = kPopupSortingOrder;
    GameObject* popupArea = CanvasHelper::install(layer);
    s.popups = layer->addComponent<PopupWindowManager>();
    // The link runs both ways: the manager gets its controller here, and the controller gets the
    // manager below.
    s.popups->sceneController = s.controller;
    s.popups->popupWindownParentTransform = popupArea->transform();
    // The message templates go in before the scene is returned, so a screen adds its own popups
    // after them.
    addMessagePopupTemplates(*s.popups);
    s.controller->popupWindowManager = s.popups;

    buildToastLayer(kToastY);
    return s;
}

GameObject* buildToastLayer(float y) {
    GameObject* toasts = GameObject::createWith<RectTransform>("ToastLayer");
    toasts->addComponent<ui::CanvasScaler>();
    toasts->addComponent<ui::Canvas>()->sortingOrder = kToastSortingOrder;
    GameObject* lift = fullScreen(CanvasHelper::install(toasts), "ToastLift");
    // The holder hangs from the lift layer's bottom edge at y. With y at 440, a toast that starts
    // 400 below it begins at 40 and ends at 90 after rising 50.
    GameObject* holder = child(lift, "ToastHolder", {0, 0}, {0, y});
    rectOf(holder)->setAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rectOf(holder)->setAnchoredPosition({0, y});
    holder->addComponent<ToastHolder>();
    // The full-screen lift layer is handed over, not the holder, so y stays a plain offset inside
    // whatever the banner moves.
    liftAboveBanner(toasts, {rectOf(lift)});
    return toasts;
}

// The strip spans the canvas's full width along the bottom edge and starts with no height. Its
// pivot is on that edge too, so any height it is given grows upwards. The lifted rectangles are
// listed in the order passed; an empty list leaves just the strip.
BannerArea* liftAboveBanner(GameObject* canvas, std::vector<RectTransform*> lifted) {
    GameObject* strip = child(canvas, "BannerArea", {0, 0}, {0, 0});
    RectTransform* rt = rectOf(strip);
    rt->setAnchors({0, 0}, {1, 0});
    rt->setPivot({0.5f, 0});
    rt->setAnchoredPosition({0, 0});
    auto* area = strip->addComponent<BannerArea>();
    for (RectTransform* r : lifted) area->listReposition.push_back(r);
    return area;
}

// Registers on the resources current at the time of the call, so those must be in place first.
void registerPopupPrefabs() { registerCommonPopupPrefab(Resources::current()); }

}  // namespace menukit
