/*
 * Turns touches and wheel turns into handler calls on UI objects. Each finger has an entry in a
 * table from press to release; a frame first lets go of vanished fingers, then runs its touches
 * through press, move or release, then scrolls. Handlers are game code and may disable this
 * component, which empties the table through cancelAll(), so events are worked on as copies taken
 * out of the table. Hits come from walking the collected draw items backwards, front to back.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ScratchList.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/FrameRenderer.h"
#include "engine/ui/InputFrame.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

namespace {
// Alive event systems, oldest first.
std::vector<EventSystem*>& registry() {
    static std::vector<EventSystem*> all;
    return all;
}

// The object itself first, then its parents up to the root; empty for null.
std::vector<GameObject*> chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}
}  // namespace

// Registering at construction rather than on enable is what lets current() find a disabled system
// too.
EventSystem::EventSystem() { registry().push_back(this); }

EventSystem::~EventSystem() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

EventSystem* EventSystem::current() {
    auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (!(*it)->isDestroyRequested()) return *it;
    return nullptr;
}

void EventSystem::awake() {
    // This system is already registered by its constructor, so a count of one means it is alone.
    int alive = 0;
    for (auto* e : registry())
        if (!e->isDestroyRequested()) ++alive;
    if (alive > 1) Log::warning("EventSystem: more than one in the world; the newest takes the input");
}

void EventSystem::onDestroy() {
    // Pressed widgets get their pointer-up and drag-end calls here, while the component can still
    // deliver them.
    cancelAll();
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<EventSystem::RaycastResult> EventSystem::raycastAll(Vector2 p) {
    std::vector<RaycastResult> hits;
    std::vector<DrawItem> items = FrameRenderer::collect();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        // Such a graphic is passed over, so the point goes on to whatever lies behind it.
        if (!g || !g->raycastTarget || !it->blocksRaycasts) continue;
        // The parts a mask cuts away cannot be touched either.
        if (it->clip && !it->clip->contains(p)) continue;
        if (!g->raycast(p)) continue;
        hits.push_back({g, g->gameObject(), it->canvas});
    }
    return hits;
}

GameObject* EventSystem::raycast(Vector2 p) {
    // Every press asks this: the list keeps its storage from one press to the next.
    struct RaycastItems;
    ScratchList<DrawItem, RaycastItems> scratch;
    std::vector<DrawItem>& items = scratch.get();
    FrameRenderer::collect(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !g->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clip && !it->clip->contains(p)) continue;
        // The first match is the frontmost, so the search can end here.
        if (g->raycast(p)) return g->gameObject();
    }
    return nullptr;
}

void EventSystem::update() {
    if (const Touches* frame = inputFrame()) process(*frame);
}

void EventSystem::onDisable() { cancelAll(); }

void EventSystem::process(const Touches& frame) {
    if (!isActiveAndEnabled()) return;
    // Fingers that vanished without an end (input reset, focus loss) are let go without a click.
    // By index: a release may change the table (a handler that switches input off empties it).
    for (size_t i = 0; i < pointers_.size();) {
        const int id = pointers_[i].first;
        bool listed = std::any_of(frame.touches.begin(), frame.touches.end(),
                                  [id](const Touch& t) { return t.fingerId == id; });
        if (listed) {
            ++i;
            continue;
        }
        // The entry is copied and erased before its handlers run, as they may change the table.
        // The index stays put because the next entry has moved into this slot.
        PointerEventData e = pointers_[i].second;
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        release(e, e.position, true);
    }
    // The call checks the enabled state again for each touch, so a handler that disables the
    // system also stops the rest of the frame's touches.
    for (const Touch& t : frame.touches) process(t.fingerId, t.phase, t.position);
    if (frame.scrollDelta != Vector2(0, 0)) scroll(frame.scrollPosition, frame.scrollDelta);
}

void EventSystem::scroll(Vector2 position, Vector2 notches) {
    if (!isActiveAndEnabled()) return;
    // The wheel uses a fresh event and leaves the finger table alone. The nearest scroll handler
    // at or above the hit object receives it.
    PointerEventData e;
    e.position = position;
    e.scrollDelta = notches;
    executeHierarchy<IScrollHandler>(raycast(position), [&](IScrollHandler& h) { h.onScroll(e); });
}

void EventSystem::process(int id, TouchPhase phase, Vector2 pos) {
    if (!isActiveAndEnabled()) return;
    auto it = findPointer(id);
    if (phase == TouchPhase::Began) {
        // A second press with an id that is still down means its end was missed: the old press is
        // cancelled without a click first.
        if (it != pointers_.end()) {
            PointerEventData old = it->second;
            pointers_.erase(it);
            release(old, old.position, true);
        }
        PointerEventData e;
        e.pointerId = id;
        press(e, pos);
        pointers_.emplace_back(id, e);
        return;
    }
    if (it == pointers_.end()) return;  // a finger that went down before input was on
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        PointerEventData e = it->second;
        pointers_.erase(it);
        release(e, pos, phase == TouchPhase::Canceled);
        return;
    }
    // A resting finger needs no new raycast, but its delta must drop to zero or the last movement
    // would seem to go on. A stationary touch whose position did change is handled as a move.
    if (pos == it->second.position && phase == TouchPhase::Stationary) {
        it->second.delta = {0, 0};
        return;
    }
    // Handlers work on a copy, because a change to the table would leave the iterator dangling.
    PointerEventData e = it->second;
    move(e, pos);
    // A handler may have switched input off (and cleared the table) meanwhile.
    if (auto again = findPointer(id); again != pointers_.end()) again->second = e;
}

void EventSystem::press(PointerEventData& e, Vector2 pos) {
    e.position = pos;
    e.delta = {0, 0};
    e.pressPosition = pos;
    e.eligibleForClick = true;
    e.dragging = false;
    e.used = false;
    GameObject* hit = raycast(pos);
    enterExit(e, hit);

    GameObject* pressed = executeHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.onPointerDown(e); });
    // When nothing handles the press itself, the click handler above the hit counts as pressed, so
    // a widget that handles just clicks can still be clicked. If there is none either, the
    // selection is cleared.
    if (!pressed) pressed = getEventHandler<IPointerClickHandler>(hit);
    if (selected_.get() != pressed) selected_ = pressed;
    e.pointerPress = pressed;
    e.rawPointerPress = hit;
    // The drag target is fixed at press time, so a drag stays with it even when the finger leaves
    // the object.
    e.pointerDrag = getEventHandler<IDragHandler>(hit);
    if (GameObject* drag = e.pointerDrag.get())
        execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(e); });
}

void EventSystem::move(PointerEventData& e, Vector2 pos) {
    e.delta = pos - e.position;
    e.position = pos;
    enterExit(e, raycast(pos));

    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // The distance is measured from the press point, not from the last position, so slow movement
    // adds up: with a threshold of 20, steps of 12 and 9 in one direction start the drag at 21.
    if (!e.dragging && glm::length(pos - e.pressPosition) >= dragThreshold) {
        // onBeginDrag still sees dragging as false, and the same move goes on to deliver the first
        // onDrag.
        execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.onBeginDrag(e); });
        e.dragging = true;
    }
    if (!e.dragging) return;
    // Once something else drags, the pressed widget lets go and will not be clicked.
    if (GameObject* press = e.pointerPress.get(); press && press != drag) {
        execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.onPointerUp(e); });
        e.eligibleForClick = false;
        // With the press forgotten, release() sends neither a second pointer-up nor a click.
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    // Read again, since the handlers above may have destroyed the drag target.
    if ((drag = e.pointerDrag.get())) execute<IDragHandler>(drag, [&](IDragHandler& h) { h.onDrag(e); });
}

// The order is pointer-up, click, drag end, then hover exit. A canceled release skips just the
// click.
void EventSystem::release(PointerEventData& e, Vector2 pos, bool canceled) {
    e.delta = pos - e.position;
    e.position = pos;
    GameObject* press = e.pointerPress.get();
    if (press) execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.onPointerUp(e); });
    if (!canceled && (press = e.pointerPress.get()) && e.eligibleForClick) {
        // The handlers are compared, not the graphics hit: pressing a button's label and lifting
        // over its background is still a click, while lifting over another button is not.
        GameObject* clickHandler = getEventHandler<IPointerClickHandler>(raycast(pos));
        if (clickHandler == press)
            execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.onPointerClick(e); });
    }
    if (GameObject* drag = e.pointerDrag.get(); drag && e.dragging)
        execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.onEndDrag(e); });
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    e.dragging = false;
    // A finger that lifts no longer hovers anything.
    enterExit(e, nullptr);
}

void EventSystem::enterExit(PointerEventData& e, GameObject* newEnter) {
    GameObject* old = e.pointerEnter.get();
    if (old == newEnter) return;
    // Objects in both chains hear nothing. Moving between two buttons in one panel sends an exit
    // to the first and an enter to the second, and none to the panel.
    std::vector<GameObject*> oldChain = chain(old);
    std::vector<GameObject*> newChain = chain(newEnter);
    e.pointerEnter = newEnter;
    // Handles rather than plain pointers, because one handler may destroy an object later in the
    // list.
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) == newChain.end()) exits.emplace_back(g);
    for (GameObject* g : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), g) == oldChain.end()) enters.emplace_back(g);
    for (auto& g : exits)
        if (g) execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.onPointerExit(e); });
    for (auto& g : enters)
        if (g) execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.onPointerEnter(e); });
}

void EventSystem::cancelAll() {
    Pointers pointers;
    // The table is emptied before any handler runs, so a nested cancelAll() finds nothing to
    // release twice.
    pointers.swap(pointers_);
    for (auto& [id, e] : pointers) release(e, e.position, true);
    // Handed back for the next presses unless a release pressed again meanwhile.
    if (pointers_.empty()) {
        pointers.clear();
        pointers_.swap(pointers);
    }
}

bool EventSystem::isPointerOverGameObject() const {
    // Counts fingers that are down, as the table holds no others.
    for (auto& [id, e] : pointers_)
        if (e.pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    // The answer points into the table, so it is good until a press or release changes it.
    for (const auto& [id, e] : pointers_)
        if (id == pointerId) return &e;
    return nullptr;
}

}  // namespace engine::ui
