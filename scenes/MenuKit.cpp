/*
 * Supplies the building blocks of the menu scenes: placed rectangles, pictures, texts, buttons and
 * a complete scene skeleton. The element helpers build on one another: a button is a picture that
 * takes taps, and a picture is a child object with shared art or a fallback colour. The skeleton
 * consists of three separate canvases, for the screen, popups and toasts, stacked by sorting
 * order. Its scene controller and popup manager point at each other, and the caller gets both back
 * with the screen's canvas.
 */
#include "scenes/MenuKit.h"

#include <map>

#include "engine/gfx/Image.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ToastHolder.h"
#include "framework/popup/PopupWindowManager.h"
#include "framework/scene/SceneControllerBase.h"
#include "scenes/PopupTemplates.h"

using namespace engine;

namespace menukit {

namespace {
// Above every screen, below the loading overlays (900 and 1000); toasts above popups.
constexpr int kPopupSortingOrder = 500;
constexpr int kToastSortingOrder = 600;
// A toast starts 400 below its holder and rises 50: from here it runs from 680 to 630 below the
// centre, in the lower third and clear of the bottom banner (which reaches 798 below it).
constexpr float kToastY = -280;
}  // namespace

RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A null parent is allowed: the object is then left without one. Otherwise the parent is set
// first, so that size and position are read in its space.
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
    // Pictures are shared by every scene of the run. Only the header is read here: the pixels are
    // decoded when the picture is first drawn, so a panel built hidden costs no decoding until
    // it shows.
    static std::map<std::string, std::weak_ptr<Sprite>> cache;
    // The cache holds weak references, so it does not keep pictures alive. The lock fails both for
    // a new path, for which `[]` adds an empty entry, and for a picture whose last user is gone;
    // either way the file is read again.
    if (auto hit = cache[path].lock()) return hit;
    auto file = Resources::current().find(path, {".png"});
    // A missing file is an ordinary case and is not logged; callers fall back to a colour. A file
    // that exists but cannot be read is logged below.
    if (!file) return nullptr;
    auto png = loadPngHeader(*file);
    if (!png) {
        Log::warning("menus: cannot read the picture " + *file);
        return nullptr;
    }
    auto sprite = Sprite::fromImage(std::make_shared<const engine::Image>(std::move(*png)));
    cache[path] = sprite;
    return sprite;
}

ui::Image* picture(GameObject* parent, const std::string& name, const std::string& artPath, Vector2 size,
                   Vector2 position, Color fallback) {
    auto* image = child(parent, name, size, position)->addComponent<ui::Image>();
    image->raycastTarget = false;
    // An empty path asks for the plain fallback colour and skips the lookup.
    image->sprite = artPath.empty() ? nullptr : art(artPath);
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
    t->raycastTarget = false;
    return t;
}

ui::Button* button(GameObject* parent, const std::string& name, const std::string& artPath, Vector2 size,
                   Vector2 position, const std::string& label, std::function<void()> onClick, bool alwaysLabel) {
    ui::Image* face = picture(parent, name, artPath, size, position, kAccent);
    // Turned back on, because `picture` makes images that ignore taps.
    face->raycastTarget = true;
    auto* b = face->gameObject()->addComponent<ui::Button>();
    if (onClick) b->onClick.subscribe(std::move(onClick));
    // The label stands in for missing art unless `alwaysLabel` asks for both. Its size is 42% of
    // the button's height, capped at 56: a height of 100 gives 42, while 170 would give 71.4 and
    // is cut to 56.
    if (!label.empty() && (alwaysLabel || !face->sprite))
        text(face->gameObject(), "Text", label, std::min(56.f, size.y * 0.42f), size, {0, 0}, kInk);
    return b;
}

MenuScene buildMenuScene(const std::string& canvasName) {
    MenuScene s;
    s.canvas = GameObject::createWith<RectTransform>(canvasName);
    s.canvas->addComponent<ui::CanvasScaler>();
    s.canvas->addComponent<ui::Canvas>();
    s.controller = s.canvas->addComponent<SceneControllerBase>();

    GameObject* layer = GameObject::createWith<RectTransform>("PopupLayer");
    layer->addComponent<ui::CanvasScaler>();
    auto* layerCanvas = layer->addComponent<ui::Canvas>();
    layerCanvas->sortingOrder = kPopupSortingOrder;
    s.popups = layer->addComponent<PopupWindowManager>();
    // Linked in both directions: the manager gets its controller here, and the controller gets the
    // manager below. Popups are parented to this layer, so they share its sorting order.
    s.popups->sceneController = s.controller;
    s.popups->popupWindownParentTransform = layer->transform();
    addMessagePopupTemplates(*s.popups);
    s.controller->popupWindowManager = s.popups;

    GameObject* toasts = GameObject::createWith<RectTransform>("ToastLayer");
    toasts->addComponent<ui::CanvasScaler>();
    toasts->addComponent<ui::Canvas>()->sortingOrder = kToastSortingOrder;
    // The holder has no size; it only marks the point from which toasts are placed.
    child(toasts, "ToastHolder", {0, 0}, {0, kToastY})->addComponent<ToastHolder>();
    return s;
}

// Separate from `buildMenuScene`, which does not call it: this registers with the shared
// resources, while the message templates above go to one scene's manager.
void registerPopupPrefabs() { registerCommonPopupPrefab(Resources::current()); }

}  // namespace menukit
