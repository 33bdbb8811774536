/*
 * Turns the round's art index into sprites and builds the note boxes and the tap area from them.
 * RoundArt::load parses the index and passes its entries through Reader, which answers with a
 * sprite or null; RoundArt::current keeps the result for the running app. The prefab factories ask
 * for current() when a box or tap area is made, so registering them loads no pictures, and the
 * first one made may trigger the load. A missing picture stays in its list as null, so positions
 * still match lanes.
 */
#include "scenes/round/GameTemplates.h"

#include "engine/core/Engine.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "round/BoxBase.h"
#include "round/hud/effects/ImageAnimate.h"
#include "round/stage/SpriteLibrary.h"
#include "state/config/GameConfig.h"

using engine::GameObject;
using engine::Json;
using engine::Log;

namespace {

constexpr const char* kIndex = "art/round/index.json";
// Boxes draw over the characters (10-20) and under the stage's curtains (100).
constexpr int kTapOrder = 30, kBodyOrder = 35, kIconOrder = 40;
// The box picture fills this share of a lane.
constexpr float kIconShare = 0.65f;

// Resolves values of the index to sprites. `pictures` points into the parsed index, so a Reader
// must not outlive that Json; when it is null, the default scale and a centred pivot are used.
struct Reader {
    const Json* pictures = nullptr;

    // `whenDrawn`: read by the header alone and decoded when first drawn, for pictures of panels
    // that may never show (the how-to-play pages).
    std::shared_ptr<engine::Sprite> sprite(const Json& pathValue, bool whenDrawn = false) const {
        // An entry that is not a string gives an empty slot without a warning; only a path that
        // finds no file is logged.
        if (!pathValue.is_string()) return nullptr;
        const std::string path = pathValue.get<std::string>();
        float ppu = 100.f;
        engine::Vector2 pivot{0.5f, 0.5f};
        // The index keys pictures by their path under "art/round/".
        const std::string prefix = "art/round/";
        // rfind with position 0 matches the prefix only at the start. "art/round/tap/line" is
        // looked up as "tap/line"; a path outside the folder keeps the defaults of 100 pixels per
        // unit and pivot 0.5, 0.5.
        if (pictures && path.rfind(prefix, 0) == 0) {
            if (const Json* p = engine::json::get(*pictures, path.substr(prefix.size()))) {
                ppu = static_cast<float>(engine::json::getNumber(*p, "pixelsPerUnit", 100.0));
                // The pivot is replaced only by an array of exactly two numbers; anything else
                // leaves it in the centre.
                if (auto it = p->find("pivot"); it != p->end() && it->is_array() && it->size() == 2 &&
                                                 (*it)[0].is_number() && (*it)[1].is_number())
                    pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            }
        }
        if (!engine::Resources::current().find(path, {".png"})) {
            Log::warning("round art: no picture " + path);
            return nullptr;
        }
        // Written as a negated test so that NaN falls back to 100 as well as zero and negative
        // values.
        if (!(ppu > 0)) ppu = 100.f;
        // The cached image is wrapped in a new sprite, so this pivot and scale are not written
        // onto the sprite the cache handed out.
        if (whenDrawn) {
            engine::PictureCache* cache = engine::PictureCache::current();
            auto shown = cache ? cache->screenSprite(path, engine::PictureCache::Decode::WhenDrawn) : nullptr;
            if (!shown) return nullptr;
            auto sprite = engine::Sprite::fromImage(shown->image, pivot);
            sprite->pixelsPerUnit = ppu;
            sprite->name = path;
            return sprite;
        }
        SpriteLibrary* lib = SpriteLibrary::current();
        return lib ? lib->get(path, ppu, pivot) : nullptr;
    }

    // Failed entries are kept as null instead of being dropped: if the picture for lane 1 is
    // missing, lane 2 is still found at index 2. A missing key or a value that is not an array
    // gives an empty list.
    RoundArt::Sprites list(const Json& lists, const char* key, bool whenDrawn = false) const {
        RoundArt::Sprites out;
        if (auto it = lists.find(key); it != lists.end() && it->is_array())
            for (const Json& v : *it) out.push_back(sprite(v, whenDrawn));
        return out;
    }
};

// For pictures fetched by path without the index: no scale or pivot is passed on, and a missing
// file gives null with no warning.
std::shared_ptr<engine::Sprite> plain(const std::string& path) {
    if (!engine::Resources::current().find(path, {".png"})) return nullptr;
    SpriteLibrary* lib = SpriteLibrary::current();
    return lib ? lib->get(path) : nullptr;
}

// An index file may list fewer pictures than there are lanes, so a position past the end reads as
// null.
std::shared_ptr<engine::Sprite> at(const RoundArt::Sprites& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

// Parenting comes before placing, so `local` and `scale` are relative to the parent. A null sprite
// still makes the child and its renderer.
engine::SpriteRenderer* spriteChild(GameObject* parent, const char* name, int order, engine::Vector3 local,
                                    engine::Vector3 scale, std::shared_ptr<engine::Sprite> sprite) {
    GameObject* go = GameObject::create(name);
    go->transform()->setParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    go->transform()->setLocalScale(scale);
    auto* sr = go->addComponent<engine::SpriteRenderer>();
    sr->sortingOrder = order;
    sr->sprite = std::move(sprite);
    return sr;
}

// A box: the icon at its foot and, for a long one, the body with its cap and the body's copy
// that shrinks at the tap line while held. The root's scale is the box's (BoxBase::setScaleBox).
GameObject* makeBox(bool isLong) {
    const RoundArt& art = RoundArt::current();
    GameObject* root = GameObject::create(isLong ? "BoxSquareLong" : "BoxSquare");
    auto* box = root->addComponent<BoxBase>();
    // The factory is not told a lane or a side, so the box receives the full lists of both sides;
    // the lane 0 pictures set below are only its starting look.
    box->iconSpriteList = art.icons;
    box->iconSpriteListOpponent = art.iconsOpponent;
    box->lineSpriteList = art.lines;
    box->lineSpriteListOpponent = art.linesOpponent;
    box->lineEndSpriteList = art.lineEnds;
    box->lineEndSpriteListOpponent = art.lineEndsOpponent;

    // Short roots are scaled by the box size, long ones are not: the icon keeps one size.
    const float iconScale = isLong ? kIconShare * GameConfig::defaultBoxSize : kIconShare;
    box->icon = spriteChild(root, "Icon", kIconOrder, {0, 0, 0}, {iconScale, iconScale, 1}, at(art.icons, 0));
    box->iconObj = box->icon->gameObject();
    if (isLong) {
        box->line = spriteChild(root, "Line", kBodyOrder, {0, 0, 0}, {1, 1, 1}, at(art.lines, 0));
        box->lineObj = box->line->gameObject();
        // As a child of the line at local y 1, the cap follows the body's end when the line is
        // stretched: a y scale of 3 puts it 3 units up. The y scale of -1 turns the cap's picture
        // upside down.
        box->lineEnd = spriteChild(box->line->gameObject(), "LineEnd", kBodyOrder, {0, 1, 0}, {1, -1, 1},
                                   at(art.lineEnds, 0));
        box->lineClone = spriteChild(root, "LineClone", kBodyOrder, {0, 0, 0}, {1, 1, 1}, at(art.lines, 0));
        box->cloneLineObj = box->lineClone->gameObject();
        box->lineCloneEnd = spriteChild(box->lineClone->gameObject(), "LineCloneEnd", kBodyOrder, {0, 1, 0},
                                        {1, -1, 1}, at(art.lineEnds, 0));
        // The copy has the body's place and sorting order, so it starts hidden; its cap is its
        // child and hides with it.
        box->cloneLineObj->setActive(false);
    }
    return root;
}

// The four receptors at the tap line, children in lane order (the round moves them on a
// press), then the line itself.
GameObject* makeTapArea() {
    const RoundArt& art = RoundArt::current();
    GameObject* root = GameObject::create("DefaultTapArea");
    for (size_t lane = 0; lane < 4; ++lane) {
        auto* sr = spriteChild(root, "Lane", kTapOrder, {kGameLaneX[lane], 0, 0}, {kIconShare * GameConfig::defaultBoxSize, kIconShare * GameConfig::defaultBoxSize, 1},
                               at(art.tapIdle, lane));
        // Nothing plays until the animation is started, and it runs once. The frame list ends with
        // the rest picture, so a finished run leaves the receptor looking idle.
        auto* anim = sr->gameObject()->addComponent<ImageAnimate>();
        anim->spriteList = art.tapFrames[lane];
        anim->timeChange = 0.05f;
        anim->autoPlay = false;
        anim->isLoop = false;
        anim->frameRenderer = sr;
    }
    // Order 29 puts the line just under the receptors at 30. It is added after the loop so that
    // children 0 to 3 remain the lanes; without a picture there is no such child.
    if (art.tapLine) spriteChild(root, "TapLine", kTapOrder - 1, {0, 0, 0}, {1, 1, 1}, art.tapLine);
    return root;
}

}  // namespace

const RoundArt& RoundArt::current() {
    // Per app: a test run builds several apps, each with its own resources.
    static const engine::App* owner = nullptr;
    static RoundArt art;
    // A new app's art is assigned over the same static object, so a reference kept from before
    // then shows the new pictures. With no app the art is empty.
    if (owner != engine::App::current()) {
        owner = engine::App::current();
        art = load();
    }
    return art;
}

// Without an app or a readable index the result is empty lists and null pictures, not an error for
// the caller to handle.
RoundArt RoundArt::load(bool tutorialOnly) {
    RoundArt art;
    if (!engine::App::current()) return art;
    auto text = engine::Resources::current().loadText(kIndex);
    std::optional<Json> index = text ? engine::json::parse(*text, kIndex) : std::nullopt;
    if (!index || !index->is_object()) {
        Log::error(std::string("round art: ") + kIndex + " is missing or unreadable; boxes are drawn flat");
        return art;
    }
    Reader r;
    r.pictures = engine::json::get(*index, "pictures");
    static const Json empty = Json::object();
    const Json* listsPtr = engine::json::get(*index, "lists");
    // An empty object stands in for missing "lists", so the lookups below give empty lists without
    // checks of their own.
    const Json& lists = listsPtr ? *listsPtr : empty;
    art.tutorialPages = r.list(lists, "tutorialSprites", true);
    if (auto it = index->find("tutorialDescriptions"); it != index->end() && it->is_array())
        for (const Json& v : *it)
            if (v.is_string()) art.tutorialCaptions.push_back(v.get<std::string>());
    // Leaving here spares the song list from loading the box, tap and panel pictures; the two
    // tutorial fields must therefore be filled above this line.
    if (tutorialOnly) return art;
    art.icons = r.list(lists, "iconSpriteList");
    art.iconsOpponent = r.list(lists, "iconSpriteListOpponent");
    art.lines = r.list(lists, "lineSpriteList");
    art.linesOpponent = r.list(lists, "lineSpriteListOpponent");
    art.lineEnds = r.list(lists, "lineEndSpriteList");
    art.lineEndsOpponent = r.list(lists, "lineEndSpriteListOpponent");
    art.tapIdle = r.list(lists, "tapIdle");
    art.countDown = r.list(lists, "listCountDown");
    // This entry is a list of lists, one per lane. Lanes past the fourth are ignored, and missing
    // ones keep no frames.
    if (auto it = lists.find("tapFrames"); it != lists.end() && it->is_array())
        for (size_t lane = 0; lane < 4 && lane < it->size(); ++lane)
            if ((*it)[lane].is_array())
                for (const Json& v : (*it)[lane]) art.tapFrames[lane].push_back(r.sprite(v));
    // These pictures have fixed paths instead of list entries. Wrapping a path as Json sends it
    // through the same reader, so its scale and pivot still come from the index.
    art.tapLine = r.sprite(Json("art/round/tap/line"));
    art.pausePanel = r.sprite(Json("art/round/panel/pause"));
    art.replayPanel = r.sprite(Json("art/round/panel/replay"));
    art.gameOverPanel = r.sprite(Json("art/round/panel/gameOver"));
    art.pauseButton = r.sprite(Json("art/round/button/pause"));
    art.resumeFace = r.sprite(Json("art/round/button/panel_resume"));
    art.exitFace = r.sprite(Json("art/round/button/panel_exit"));
    art.reviveFace = r.sprite(Json("art/round/button/panel_revive"));
    art.giveUpFace = r.sprite(Json("art/round/button/panel_giveUp"));
    // The colours are optional: without the file the list stays empty and nothing is logged here.
    // An entry needs four numbers, which are taken as they stand, with no division by 255.
    if (auto colors = engine::Resources::current().loadText("art/round/laneColors.json")) {
        if (auto j = engine::json::parse(*colors, "art/round/laneColors.json"); j && j->is_object())
            if (auto it = j->find("colorLane"); it != j->end() && it->is_array())
                for (const Json& c : *it)
                    if (c.is_array() && c.size() == 4 && c[0].is_number() && c[1].is_number() && c[2].is_number() &&
                        c[3].is_number())
                        art.laneColors.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                                  c[3].get<float>()});
    }
    return art;
}

RoundHudArt RoundArt::hudArt() const {
    RoundHudArt hud;
    for (size_t k = 0; k < 4; ++k) hud.countDown[k] = at(countDown, k);
    hud.pauseButton = pauseButton;
    hud.pausePanel = pausePanel;
    hud.replayPanel = replayPanel;
    hud.gameOverPanel = gameOverPanel;
    hud.resumeFace = resumeFace;
    hud.exitFace = exitFace;
    hud.reviveFace = reviveFace;
    hud.giveUpFace = giveUpFace;
    // The order fixes the slot in `judgement`: index 2, for example, loads "art/judgement/COOL".
    // Reordering the names would put pictures under other ratings.
    static const char* ratings[4] = {"PERFECT", "GOOD", "COOL", "BAD"};
    for (size_t k = 0; k < 4; ++k) hud.judgement[k] = plain(std::string("art/judgement/") + ratings[k]);
    return hud;
}

void registerGameTemplates(engine::Resources& resources) {
    resources.registerPrefab("BoxSquare", [] { return makeBox(false); });
    resources.registerPrefab("BoxSquareLong", [] { return makeBox(true); });
    resources.registerPrefab("DefaultTapArea", [] { return makeTapArea(); });
}
