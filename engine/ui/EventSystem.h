#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"
#include "engine/core/world/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Touches;
enum class TouchPhase;
}

namespace engine::ui {

class Canvas;
class Graphic;

// Turns the frame's touches into pointer events on UI objects. Touches hit graphics from front
// to back (reverse draw order), so an overlay takes what lies under it. One finger is one
// pointer. Switching the component off (the touch guard does) stops all UI input.
class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The newest event system still alive (enabled or not), or null.
    static EventSystem* current();

    // How far a finger must move from where it went down before a drag starts (screen units).
    float dragThreshold = 20.f;

    struct RaycastResult {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
        Canvas* canvas = nullptr;
    };
    // Every touchable graphic under a screen point, front first.
    static std::vector<RaycastResult> raycastAll(Vector2 screenPoint);
    // The front one's object, or null.
    static GameObject* raycast(Vector2 screenPoint);

    // Runs one input frame (update() does this with the App's input).
    void process(const Touches& frame);
    // One touch event, as a test or a script would give it.
    void process(int pointerId, TouchPhase phase, Vector2 position);
    // The mouse wheel turned `notches` with the pointer at `position`.
    void scroll(Vector2 position, Vector2 notches);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* go) { selected_ = go; }

    bool isPointerOverGameObject() const;
    const PointerEventData* pointer(int pointerId) const;
    int pointerCount() const { return static_cast<int>(pointers_.size()); }

    // The object at or above `go` with an active handler of kind T, or null.
    template <class T>
    static GameObject* getEventHandler(GameObject* go);
    // Calls f on every active handler of kind T on `go`; answers whether there was one.
    template <class T, class F>
    static bool execute(GameObject* go, F&& f);
    // execute() on the first object at or above `go` that handles T; answers that object.
    template <class T, class F>
    static GameObject* executeHierarchy(GameObject* go, F&& f) {
        GameObject* target = getEventHandler<T>(go);
        if (target) execute<T>(target, f);
        return target;
    }

protected:
    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void press(PointerEventData& e, Vector2 pos);
    void move(PointerEventData& e, Vector2 pos);
    void release(PointerEventData& e, Vector2 pos, bool canceled);
    void enterExit(PointerEventData& e, GameObject* newEnter);
    void cancelAll();

    // Fingers down, in press order; a plain list keeps its storage from press to press.
    using Pointers = std::vector<std::pair<int, PointerEventData>>;
    Pointers pointers_;
    Pointers::iterator findPointer(int id) {
        return std::find_if(pointers_.begin(), pointers_.end(), [id](const auto& p) { return p.first == id; });
    }
    Ref<GameObject> selected_;
};

template <class T>
GameObject* EventSystem::getEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        for (auto& c : g->components())
            if (!c->isDestroyRequested() && c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return g;
    }
    return nullptr;
}

template <class T, class F>
bool EventSystem::execute(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    // A handler may add or remove components; walk a snapshot with live handles.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroyRequested() || !c->isActiveAndEnabled()) continue;
        any = true;
        f(*dynamic_cast<T*>(c));
    }
    return any;
}

}  // namespace engine::ui
