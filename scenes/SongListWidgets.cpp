/*
 * Builds the pieces of the song list's interface in code. uiChild is the base: it makes a placed
 * rectangle under a parent, and fullScreen and label start from it, while image and onTap add to
 * an object that already exists. Pictures come through art, and a missing one shows as a plain
 * colour.
 */
#include "scenes/SongListWidgets.h"

#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "menus/SongUI.h"
#include "round/stage/SpriteLibrary.h"

using namespace engine;

namespace songlist_widgets {

RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* canvasRoot(const std::string& name) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->addComponent<ui::CanvasScaler>();
    go->addComponent<ui::Canvas>();
    return go;
}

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

// Replaces only y and keeps the x the object had. With both anchors on the middle of the top edge,
// y counts from that edge, so -100 puts the pivot 100 below it.
void anchorTop(GameObject* go, float y) {
    RectTransform* rt = rectOf(go);
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    Vector2 p = rt->anchoredPosition();
    rt->setAnchoredPosition({p.x, y});
}

std::shared_ptr<Sprite> art(const std::string& name) {
    SpriteLibrary* library = SpriteLibrary::current();
    const std::string path = "art/songlist/" + name;
    // The file is looked for before the library is asked, so a missing picture comes back as null
    // and image can fall back to its colour.
    if (!library || !Resources::current().find(path, {".png"})) return nullptr;
    return library->get(path);
}

ui::Image* image(GameObject* go, const std::string& artName, Color fallback) {
    auto* img = go->addComponent<ui::Image>();
    img->sprite = art(artName);
    img->color = img->sprite ? Color::white() : fallback;
    return img;
}

ui::Text* label(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 box,
                Vector2 position, Color colour, TextAnchor anchor, bool bold) {
    auto* t = uiChild(parent, name, box, position)->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    t->alignment = anchor;
    t->color = colour;
    // Leaves touches to whatever control the text lies on.
    t->raycastTarget = false;
    return t;
}

void onTap(GameObject* go, std::function<void()> fn) {
    auto* button = go->getComponent<ui::Button>();
    // A second call on the same object reuses its button and adds another handler beside the
    // first.
    if (!button) button = go->addComponent<ui::Button>();
    button->onClick.subscribe(std::move(fn));
}

// Depth first, with the root itself included. When names repeat, the earlier branch wins, even if
// its match lies deeper than one in a later branch. A null root gives null.
GameObject* findDescendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Transform* t : root->transform()->children())
        if (GameObject* found = findDescendant(t->gameObject(), name)) return found;
    return nullptr;
}

void buildRowPicker(GameObject* picker, SongUI*) {
    // Each call adds a new image and label, so a picker should pass through here once.
    image(picker, "btnToggleOn", kGold);
    label(picker, "Label", "Thường", 36, {300, 100}, {0, 4}, kInk);
}

}  // namespace songlist_widgets
