#include "scenes/songlist/SongListWidgets.h"

#include <algorithm>
#include <set>

#include "engine/gfx/PictureCache.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/ui/controls/Button.h"
#include "framework/sound/ClickSounds.h"
#include "menus/modes/SelectMode.h"
#include "menus/songlist/SongUI.h"
#include "scenes/kit/MenuKit.h"

using namespace engine;

namespace songlist_widgets {

RectTransform* rectOf(GameObject* go) { return menukit::rectOf(go); }

GameObject* uiChild(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    return menukit::child(parent, name, size, position);
}

GameObject* fullScreen(GameObject* parent, const std::string& name) { return menukit::fullScreen(parent, name); }

void anchorTop(GameObject* go, float y) {
    RectTransform* rt = rectOf(go);
    rt->setAnchors({0.5f, 1}, {0.5f, 1});
    Vector2 p = rt->anchoredPosition();
    rt->setAnchoredPosition({p.x, y});
}

namespace {
// The pictures of panels built hidden (the unlock screen, the "more" panel), and those a row or a
// tab shows only in one state (a tab chosen or not, a song liked or not, the discs of rows not
// scrolled to yet): decoded when first drawn, kept while the scene holds them, and left out of
// the preload.
const std::set<std::string, std::less<>> kShownLater = {"morePanel",     "btnMoreItem",   "btnMoreQuit",
                                                        "unlockScreen", "btnUnlockPlay", "btnUnlockClose"};
const char* const kShownByState[] = {"tab_", "heart_", "disc_"};

bool shownLater(std::string_view name) {
    return kShownLater.count(name) ||
           std::any_of(std::begin(kShownByState), std::end(kShownByState),
                       [&](const char* prefix) { return name.starts_with(prefix); });
}
}  // namespace

// The rest is kept in the run's picture cache: the song list is entered again after every round,
// and its pictures are decoded once.
std::shared_ptr<Sprite> art(const std::string& name) {
    PictureCache* pictures = PictureCache::current();
    const std::string path = "art/songlist/" + name;
    if (!pictures || !Resources::current().find(path, {".png"})) return nullptr;
    if (shownLater(name)) return pictures->screenSprite(path, PictureCache::Decode::WhenDrawn);
    return pictures->sprite(path);
}

void preloadArt() {
    PictureCache* pictures = PictureCache::current();
    if (!pictures) return;
    std::vector<std::string> paths;
    if (auto text = Resources::current().loadText("art/songlist/index"))
        if (auto json = json::parse(*text, "song list art index"))
            for (auto it = json->begin(); it != json->end(); ++it)
                if (it->is_object() && !shownLater(it.key())) paths.push_back(json::getString(*it, "path"));
    pictures->preload(paths);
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
    t->raycastTarget = false;
    return t;
}

void onTap(GameObject* go, std::function<void()> fn) {
    auto* button = go->getComponent<ui::Button>();
    if (!button) button = go->addComponent<ui::Button>();
    addClickSound(go);
    button->onClick.subscribe(std::move(fn));
}

GameObject* findDescendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Transform* t : root->transform()->children())
        if (GameObject* found = findDescendant(t->gameObject(), name)) return found;
    return nullptr;
}

void buildRowPicker(GameObject* picker, SongUI* row) {
    // One badge per difficulty, only the current one shown; a tap moves to the next one.
    static const char* const kNames[3] = {"Dễ", "Thường", "Khó"};
    auto* select = picker->addComponent<SelectMode>();
    auto* hit = picker->addComponent<ui::Image>();
    hit->color = Color(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject* badge = uiChild(picker, std::string("Mode") + std::to_string(i), {320, 120}, {0, 0});
        image(badge, "btnToggleOn", kGold)->raycastTarget = false;
        label(badge, "Label", std::string(kNames[i]) + "  ›", 38, {300, 100}, {0, 4}, kInk);
        select->listDifficultMode.push_back(badge);
    }
    Ref<SelectMode> ref = select;
    onTap(picker, [ref] {
        if (SelectMode* s = ref.get()) s->NextMode();
    });
    if (row) row->selectMode = select;
}

}  // namespace songlist_widgets
