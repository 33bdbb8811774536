/*
 * Builds a stage's object tree from a JSON description and registers the stage files on disk as
 * prefabs. Builder first creates the objects with their pictures, animators and characters, then
 * adds the components that may refer to any of them by name. After that it shows the first frames,
 * fills MapData, hides the objects that start inactive and adds the show animations. Problems in
 * single entries are mostly logged and skipped, while an exception discards the whole stage and
 * yields null.
 */
#include "round/stage/StageLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/SortingLayers.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Resources.h"
#include "framework/motion/AnimatorHandler.h"
#include "framework/motion/MovingLoop.h"
#include "framework/motion/ShowAnimationTranform.h"
#include "framework/sound/AudioManager2.h"
#include "framework/sound/PlayOnEnable.h"
#include "round/debug/AnimationTool.h"
#include "round/hud/colours/ColorConfig.h"
#include "round/stage/AnimatedSprite.h"
#include "round/stage/AnimationTick.h"
#include "round/stage/Character.h"
#include "round/stage/ImageScaleTick.h"
#include "round/stage/MapData.h"
#include "round/stage/PlaySoundTrigger.h"
#include "round/stage/SpriteLibrary.h"
#include "round/stage/TimeMusicTrigger.h"

namespace {

using engine::GameObject;
using engine::Json;
namespace json = engine::json;

// Both numbers or neither: a missing key, a short array or a non-number gives the whole default.
// Elements past the second are ignored.
engine::Vector2 vec2(const Json& o, std::string_view key, engine::Vector2 def) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Channels run from 0 to 255 and are clamped before scaling; alpha may be left out and is then
// 255. [300, 51, 0] becomes {1, 0.2, 0, 1}, while a non-number among the first four gives the
// whole default.
engine::Color color255(const Json& o, std::string_view key, engine::Color def) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() < 3) return def;
    float c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < std::min<size_t>(4, it->size()); ++i) {
        if (!(*it)[i].is_number()) return def;
        c[i] = std::clamp((*it)[i].get<float>(), 0.f, 255.f);
    }
    return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
}

// An empty path means that no picture was asked for, so it returns null before the library could
// log a failed lookup.
std::shared_ptr<engine::Sprite> sprite(const std::string& path, float ppu, engine::Vector2 pivot = {0.5f, 0.5f}) {
    if (path.empty()) return nullptr;
    SpriteLibrary* library = SpriteLibrary::current();
    return library ? library->get(path, ppu, pivot) : nullptr;
}

// The path may come without its extension, as registerStages passes it. A missing file, or an
// absent App or resource service, is logged here with what needed it; the caller only has to
// handle the empty result.
std::optional<Json> loadJson(const std::string& path, const std::string& what) {
    auto* resources = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
    std::optional<std::string> text = resources ? resources->loadText(path, {".json", ""}) : std::nullopt;
    if (!text) {
        engine::Log::warning("StageLoader: " + what + " needs " + path + ", which is missing");
        return std::nullopt;
    }
    return json::parse(*text, path.c_str());
}

// Serves one run: the name table and the lists below gather state for a single stage and are not
// cleared. The raw pointers in them are used only while that run lasts.
class Builder {
public:
    explicit Builder(std::string what) : what_(std::move(what)) {}
    // Lets build() reach a half-made stage after an exception; null until run() has created the
    // root.
    GameObject* root() const { return root_; }

    // The order of the steps matters: names must exist before they are referred to, and hiding
    // comes after the other setup. Only a description that is not an object returns null here;
    // without an object list the result is still a root with a MapData.
    GameObject* run(const Json& d) {
        if (!d.is_object()) {
            engine::Log::error("StageLoader: " + what_ + " is not a stage description");
            return nullptr;
        }
        const std::string id = json::getString(d, "id");
        root_ = GameObject::create(id.empty() ? "Stage" : "Stage " + id);
        const Json* objects = nullptr;
        if (auto it = d.find("objects"); it != d.end() && it->is_array()) objects = &*it;
        if (objects) {
            // Two passes, so a component can name an animator on an object that stands later in
            // the list. Parents are looked up during the first pass and must therefore stand
            // earlier.
            for (const Json& o : *objects) makeObject(o);
            for (const Json& o : *objects) addComponents(o);
        }
        // Runs once all animators exist, so their frames can be gathered into a single preload.
        showFirstFrames();
        // Added even when the description has no mapData, so a finished stage carries the
        // component with its defaults.
        auto* map = root_->addComponent<MapData>();
        if (const Json* m = json::get(d, "mapData"))
            fillMapData(*map, *m);
        else
            warn("has no mapData");
        // Objects that start hidden are switched off last, so their components are set up first.
        for (GameObject* g : inactive_) g->setActive(false);
        // A show takes its pose when it first wakes and plays on every enable, so it joins its
        // object only once that is hidden: the first show is then the one a player sees.
        for (const auto& [g, seconds] : shows_) g->addComponent<ShowAnimationTranform>()->timeAnim = seconds;
        return root_;
    }

private:
    void warn(const std::string& text) { engine::Log::warning("StageLoader: " + what_ + " " + text); }

    // Uses find rather than operator[], which would insert a null entry for an unknown name.
    GameObject* named(const std::string& n) const {
        auto it = objects_.find(n);
        return it == objects_.end() ? nullptr : it->second;
    }

    // An absent or null key is a valid way to leave a reference out and stays silent; a wrong type
    // or an unknown name is logged. All these cases return null.
    GameObject* refTo(const Json& m, std::string_view key) {
        const auto it = m.find(key);
        if (it == m.end() || it->is_null()) return nullptr;
        if (!it->is_string()) {
            warn(std::string(key) + " is not an object name");
            return nullptr;
        }
        GameObject* g = named(it->get<std::string>());
        if (!g) warn(std::string(key) + " names no object \"" + it->get<std::string>() + "\"");
        return g;
    }

    // An object that exists but has no Character gets its own warning, as refTo() has only checked
    // the name.
    engine::Ref<Character> characterRef(const Json& m, std::string_view key) {
        GameObject* g = refTo(m, key);
        if (!g) return nullptr;
        auto* c = g->getComponent<Character>();
        if (!c) warn(std::string(key) + " \"" + g->name() + "\" is not a character");
        return c;
    }

    // Entries that name no object are dropped, so the result can be shorter than the JSON list.
    // animatorsOf() instead keeps an empty entry in their place.
    std::vector<engine::Ref<GameObject>> refList(const Json& m, std::string_view key) {
        std::vector<engine::Ref<GameObject>> out;
        const auto it = m.find(key);
        if (it == m.end() || !it->is_array()) return out;
        for (const Json& n : *it) {
            GameObject* g = n.is_string() ? named(n.get<std::string>()) : nullptr;
            if (g)
                out.push_back(g);
            else
                warn(std::string(key) + " has an entry that names no object");
        }
        return out;
    }

    // First pass for one record: creates the object, places it under its parent and gives it
    // either a character or a plain picture and animator. Its "components" list waits for
    // addComponents().
    void makeObject(const Json& o) {
        if (!o.is_object()) {
            warn("has an object that is not a record; skipped");
            return;
        }
        const std::string name = json::getString(o, "name", "object");
        GameObject* g = GameObject::create(name);
        // A parent named earlier in the list, else the stage's root.
        GameObject* parent = objects_.count(json::getString(o, "parent")) ? objects_[json::getString(o, "parent")] : root_;
        g->transform()->setParent(parent->transform(), false);
        const engine::Vector2 p = vec2(o, "position", {0, 0});
        // Set after parenting, so position and scale count relative to the parent: a child at {1,
        // 0} under an unscaled, unrotated parent at {5, 0} stands at {6, 0}.
        g->transform()->setLocalPosition({p.x, p.y, 0.f});
        const engine::Vector2 s = vec2(o, "scale", {1, 1});
        g->transform()->setLocalScale({s.x, s.y, 1.f});
        if (objects_.count(name)) warn("has two objects named \"" + name + "\"; references take the first");
        else objects_[name] = g;
        if (!json::getBool(o, "active", true)) inactive_.push_back(g);

        const std::string characterPath = json::getString(o, "character");
        if (!characterPath.empty()) {
            // The character's own file supplies picture, scale and animator, so the record's
            // "sprite", "animator" and "pixelsPerUnit" are not read. Name, place and sorting order
            // still come from the record.
            makeCharacter(g, o, characterPath);
            return;
        }
        const float ppu = static_cast<float>(json::getNumber(o, "pixelsPerUnit", 100));
        const std::string picture = json::getString(o, "sprite");
        // Stays null when no picture is named; the animator below then gets no AnimatedSprite.
        engine::SpriteRenderer* renderer = nullptr;
        if (!picture.empty()) {
            renderer = g->addComponent<engine::SpriteRenderer>();
            // Null if the picture cannot be read; the renderer is kept, so animation frames can
            // still appear on it.
            renderer->sprite = sprite(picture, ppu);
            renderer->sortingOrder = json::getInt(o, "sortingOrder");
            const std::string layer = json::getString(o, "sortingLayer");
            if (!layer.empty()) {
                // Registered before the renderer is given the layer's name.
                engine::SortingLayers::add(layer);
                renderer->sortingLayerName = layer;
            }
        }
        const std::string controller = json::getString(o, "animator");
        // The centre pivot equals the default used for the still picture above, so the frames line
        // up with it.
        if (!controller.empty()) addAnimator(g, controller, renderer, ppu, {0.5f, 0.5f});
    }

    // Returns an animator even when the controller fails to load, with an empty controller in its
    // place. makeCharacter() relies on this when it goes through the clips.
    engine::Animator* addAnimator(GameObject* g, const std::string& path, engine::SpriteRenderer* renderer, float ppu,
                                  engine::Vector2 pivot) {
        auto controller = engine::AnimatorController::load(path);
        if (!controller || controller->empty()) warn("object " + g->name() + ": animator " + path + " is empty");
        auto* animator = g->addComponent<engine::Animator>(controller ? controller
                                                                      : engine::AnimatorController::emptyController());
        // Switches the animator off while a finished state holds its last frame.
        g->addComponent<AnimatorHandler>();
        if (renderer) {
            // Links the animator to the renderer. Scale and pivot must match those of the still
            // picture, or the object would change size or jump when its first frame replaces it.
            auto* frames = g->addComponent<AnimatedSprite>();
            frames->animator = animator;
            frames->target = renderer;
            frames->pixelsPerUnit = ppu;
            frames->pivot = pivot;
            framed_.push_back(frames);
        }
        return animator;
    }

    // Every frame of the stage's animations decoded in one go, then each first frame shown.
    void showFirstFrames() {
        // May hold the same path several times, as clips and objects can share pictures.
        std::vector<std::string> frames;
        for (AnimatedSprite* s : framed_)
            if (engine::Animator* a = s->animator.get(); a && a->controller())
                AnimatedSprite::appendFrames(*a->controller(), frames);
        if (engine::PictureCache* pictures = engine::PictureCache::current()) pictures->preload(frames);
        // Called directly rather than left to the frame loop, so each renderer has its frame
        // before the stage is handed over. An animator without a current picture leaves the still
        // one in place.
        for (AnimatedSprite* s : framed_) s->Refresh();
    }

    // Reads the character's file and builds renderer, animator, foot and Character on the given
    // object. An unreadable file leaves the object in the stage without a Character, which
    // characterRef() later reports if mapData names it.
    void makeCharacter(GameObject* g, const Json& o, const std::string& path) {
        std::optional<Json> c = loadJson(path, what_);
        if (!c || !c->is_object()) {
            warn("character " + path + " cannot be read; " + g->name() + " stays empty");
            return;
        }
        const float ppu = static_cast<float>(json::getNumber(*c, "pixelsPerUnit", 100));
        const engine::Vector2 pivot = vec2(*c, "pivot", {0.5f, 0.5f});
        // Added before the Character, whose awake() looks for a renderer and takes its base colour
        // from it.
        auto* body = g->addComponent<engine::SpriteRenderer>();
        body->sprite = sprite(json::getString(*c, "sprite"), ppu, pivot);
        body->sortingOrder = json::getInt(o, "sortingOrder");
        // Stays null without a controller: the character is still built and can be placed and
        // tinted, but plays no pose.
        engine::Animator* animator = nullptr;
        const std::string controller = json::getString(*c, "controller");
        if (controller.empty())
            warn("character " + path + " has no animator; it will not move");
        else
            animator = addAnimator(g, controller, body, ppu, pivot);

        // The foot is a child, so it moves and mirrors with the singer: at local {0.5, -2} it sits
        // half a unit right of the object, and half a unit left once the x scale changes from 1 to
        // -1. Without a "foot" entry it coincides with the object's origin.
        GameObject* foot = GameObject::create("foot");
        foot->transform()->setParent(g->transform(), false);
        const engine::Vector2 f = vec2(*c, "foot", {0, 0});
        foot->transform()->setLocalPosition({f.x, f.y, 0.f});

        auto* character = g->addComponent<Character>();
        character->animator = animator;
        character->footTranform = foot->transform();
        character->idleSpeedScale = static_cast<float>(json::getNumber(*c, "idleSpeedScale", 1));
        character->offsetShowCam = static_cast<float>(json::getNumber(*c, "offsetShowCam", 1));
        // The fallback is the component's own default tint, so that value is kept in one place.
        character->colorChangeWhenMiss = color255(*c, "colorChangeWhenMiss", character->colorChangeWhenMiss);
        // Icons use a fixed scale of 100 and a centre pivot, whatever the body uses.
        character->icon = sprite(json::getString(*c, "icon"), 100);
        character->iconDie = sprite(json::getString(*c, "iconDie"), 100);
        const std::string idle = json::getString(*c, "idleClip");
        if (animator && !idle.empty()) {
            const auto& ctrl = animator->controller();
            // The clip lives inside the controller, so the pointer shares the controller's
            // ownership while pointing at the clip; this keeps the clip valid even if the animator
            // changes controllers. If several clips have the name, the last one wins.
            for (const auto& clip : ctrl->animationClips())
                if (clip.name == idle) character->idleClip = std::shared_ptr<const engine::AnimationClip>(ctrl, &clip);
        }
        // Not fatal: Idle() still fires its trigger but leaves the idle speed unchanged. The
        // warning also appears when the file names no idle clip at all.
        if (!character->idleClip) warn("character " + path + " has no idle clip \"" + idle + "\"");
    }

    std::vector<engine::Ref<engine::Animator>> animatorsOf(const Json& t) {
        std::vector<engine::Ref<engine::Animator>> out;
        const auto it = t.find("animators");
        if (it == t.end() || !it->is_array()) return out;
        for (const Json& n : *it) {
            GameObject* g = n.is_string() ? named(n.get<std::string>()) : nullptr;
            auto* a = g ? g->getComponent<engine::Animator>() : nullptr;
            // Kept as an empty entry: the trigger skips it and says so.
            if (!a) warn("a trigger names an animator that does not exist");
            out.push_back(a);
        }
        return out;
    }

    // Adds one trigger component and returns it, or null for an unknown type. It serves both an
    // object's own components and the entries nested in a TimeMusicTrigger.
    DoTrigger* addTrigger(GameObject* g, const Json& t) {
        const std::string type = json::getString(t, "type");
        if (type == "AnimationTrigger" || type == "AnimationTick") {
            // AnimationTick derives from AnimationTrigger, so both are filled in the same way and
            // differ only in being fired by the beat.
            AnimationTrigger* a = type == "AnimationTick" ? g->addComponent<AnimationTick>()
                                                          : g->addComponent<AnimationTrigger>();
            a->animators = animatorsOf(t);
            a->triggerName = json::getString(t, "triggerName");
            return a;
        }
        if (type == "PlaySoundTrigger") {
            auto* p = g->addComponent<PlaySoundTrigger>();
            const auto it = t.find("clips");
            if (it != t.end() && it->is_array()) {
                // Sized before any load starts, so each clip lands in its own slot whatever order
                // the loads finish in.
                p->listAudioClip.resize(it->size());
                engine::Ref<PlaySoundTrigger> ref(p);
                AudioManager2* audio = AudioManager2::Instance();
                for (size_t i = 0; i < it->size(); ++i) {
                    // An entry that is not a string counts as an empty name: its slot stays empty,
                    // and the trigger reports it when it fires.
                    const std::string clip = (*it)[i].is_string() ? (*it)[i].get<std::string>() : "";
                    if (audio && !clip.empty())
                        audio->LoadClip(AudioChannel::SFX, clip, "", [ref, i](AudioManager2::ClipPtr c) {
                            // The trigger may be gone or its list shortened by the time the clip
                            // arrives, so both are checked before the write.
                            PlaySoundTrigger* alive = ref.get();
                            if (alive && i < alive->listAudioClip.size()) alive->listAudioClip[i] = std::move(c);
                        });
                }
            }
            return p;
        }
        if (type == "DoTrigger") return g->addComponent<DoTrigger>();
        warn("object " + g->name() + ": unknown trigger \"" + type + "\"; skipped");
        return nullptr;
    }

    // Second pass for one record, run when every object has been created. Records skipped by
    // makeObject() are skipped here too.
    void addComponents(const Json& o) {
        if (!o.is_object()) return;
        // The default name must be the same as in makeObject(), or the components of an unnamed
        // record would find no object.
        GameObject* g = named(json::getString(o, "name", "object"));
        const auto list = o.find("components");
        if (!g || list == o.end() || !list->is_array()) return;
        for (const Json& c : *list) {
            if (!c.is_object()) continue;
            const std::string type = json::getString(c, "type");
            if (type == "ImageScaleTick") {
                auto* s = g->addComponent<ImageScaleTick>();
                // Defaults come from the component just added, so a key left out keeps the class's
                // own value. The branches below that pass a field as default work the same way.
                s->scale = vec2(c, "scale", s->scale);
                s->time = static_cast<float>(json::getNumber(c, "time", s->time));
            } else if (type == "AnimationTool") {
                g->addComponent<AnimationTool>();
            } else if (type == "ParticleBurst") {
                auto* burst = g->addComponent<engine::ParticleBurst>();
                burst->count = json::getInt(c, "count", burst->count);
                burst->sortingOrder = json::getInt(c, "sortingOrder", burst->sortingOrder);
                burst->speed = static_cast<float>(json::getNumber(c, "speed", burst->speed));
            } else if (type == "ColorConfig") {
                g->addComponent<ColorConfig>();  // the main colour, the default
            } else if (type == "PlayOnEnable") {
                g->addComponent<PlayOnEnable>();
            } else if (type == "ShowAnimationTranform") {
                // Only noted here; run() adds the component after the inactive objects have been
                // hidden.
                shows_.push_back({g, static_cast<float>(json::getNumber(c, "timeAnim", 0.5))});
            } else if (type == "MovingLoop") {
                auto* sway = g->addComponent<MovingLoop>();
                sway->range = static_cast<float>(json::getNumber(c, "range", sway->range));
                sway->speed = static_cast<float>(json::getNumber(c, "speed", sway->speed));
            } else if (type == "TimeMusicTrigger") {
                auto* t = g->addComponent<TimeMusicTrigger>();
                t->timeTrigger = static_cast<float>(json::getNumber(c, "timeTrigger", 0));
                // Nested triggers are added to the same object and also listed here. Entries that
                // are not records or have an unknown type are left out of the list.
                if (auto it = c.find("listTrigger"); it != c.end() && it->is_array())
                    for (const Json& entry : *it)
                        if (DoTrigger* d = entry.is_object() ? addTrigger(g, entry) : nullptr) t->listTrigger.push_back(d);
            } else {
                // Any other type is taken for a trigger; addTrigger() logs the name if it does not
                // know it either.
                addTrigger(g, c);
            }
        }
    }

    // Needs the name table to be complete. Missing references become null, missing lists become
    // empty, and the stage is returned either way.
    void fillMapData(MapData& map, const Json& m) {
        map.myPlayer = characterRef(m, "myPlayer");
        map.opPlayer = characterRef(m, "opPlayer");
        map.companionPlayer = characterRef(m, "companionPlayer");
        // Only the two main singers are checked here; a stage may do without a companion.
        if (!map.myPlayer || !map.opPlayer) warn("lacks a singer: the round will sing with fewer");
        map.textScoreBonusEffect = refTo(m, "textScoreBonusEffect");
        map.listStartAnimation = refList(m, "listStartAnimation");
        map.listEndAnimation = refList(m, "listEndAnimation");
        map.listLoseAnimation = refList(m, "listLoseAnimation");
        map.listTick = refList(m, "listTick");
        map.tapArea = json::getString(m, "tapArea");
        map.shortNote = json::getString(m, "shortNote");
        map.longNote = json::getString(m, "longNote");
        map.backgroundMusicStart = json::getString(m, "backgroundMusicStart");
        map.backgroundMusicEnd = json::getString(m, "backgroundMusicEnd");
    }

    std::string what_;
    GameObject* root_ = nullptr;
    // Holds the first object created under each name; a later one with the same name is built but
    // cannot be looked up.
    std::map<std::string, GameObject*> objects_;
    std::vector<GameObject*> inactive_;
    // Objects waiting for their show animation, each with its length in seconds.
    std::vector<std::pair<GameObject*, float>> shows_;
    // The frame players that showFirstFrames() preloads and refreshes.
    std::vector<AnimatedSprite*> framed_;
};

}  // namespace

// The builder lives outside the try block, so its root can still be reached in the handler.
GameObject* StageLoader::build(const Json& description, const std::string& what) {
    Builder builder(what);
    try {
        return builder.run(description);
    } catch (const std::exception& e) {
        // A value of an unexpected kind deep in the description; nothing half-built is kept.
        engine::Log::error("StageLoader: " + what + " cannot be built: " + e.what());
        // The objects made so far were parented below the root, so destroying it removes the
        // partial stage as a whole.
        if (GameObject* partial = builder.root()) engine::destroy(partial);
        return nullptr;
    }
}

// Text that does not parse returns null; otherwise this follows the same path as a parsed
// description.
GameObject* StageLoader::build(const std::string& text, const std::string& what) {
    std::optional<Json> d = json::parse(text, what.c_str());
    if (!d) return nullptr;
    return build(*d, what);
}

GameObject* StageLoader::load(const std::string& path) {
    std::optional<Json> d = loadJson(path, "stage " + path);
    if (!d) return nullptr;
    return build(*d, path);
}

// Lists the stage files and registers a loader for each, returning their ids in sorted order.
// Nothing is parsed here, so a broken stage file shows up only when its prefab is made.
std::vector<std::string> StageLoader::registerStages(engine::Resources& resources) {
    std::vector<std::string> ids;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(resources.root()) / kFolder;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception; the function then warns and returns no ids.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        // The id is the file name without its extension: "week1.json" gives "week1".
        ids.push_back(entry.path().stem().string());
    }
    if (ec) engine::Log::warning("StageLoader: cannot list " + folder.string() + ": " + ec.message());
    // Directory order is unspecified, so sorting gives callers the same order on each run.
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        const std::string path = std::string(kFolder) + "/" + id;
        // The path is captured by value, as the loop's string is gone by the time the prefab is
        // asked for.
        resources.registerPrefab(path, [path] { return load(path); });
    }
    return ids;
}
