/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and works out the order in
 * which canvases draw. A canvas joins the list when enabled and leaves it when disabled or
 * destroyed. Whether it is a root depends on the enabled canvases above it at the time of asking,
 * so nothing about the nesting is stored. refresh() remembers the scale it applied, and
 * scaleFactor() on any canvas answers from its root's remembered value.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
uint64_t nextCanvasIndex = 0;
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> r;
    return r;
}
// Does nothing when the canvas is not listed, so disable, destroy and the destructor may all call
// it for the same canvas.
void unregister(Canvas* c) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
// The first enabled canvas on an object. The draw order asks this up every canvas's parents
// every frame, so it makes no list.
Canvas* enabledCanvasOn(const GameObject* go) {
    for (const auto& comp : go->components())
        if (auto* c = componentCast<Canvas>(comp.get()); c && !c->isDestroyRequested() && c->enabled()) return c;
    return nullptr;
}
}  // namespace

Canvas::Canvas() : creationIndex_(nextCanvasIndex++) {}
Canvas::~Canvas() { unregister(this); }

void Canvas::awake() {
    if (!dynamic_cast<RectTransform*>(transform()))
        Log::warning("canvas: '" + name() + "' has no RectTransform; its widgets are not placed");
    refresh();
}

void Canvas::onEnable() {
    auto& r = registry();
    // Guards against a second entry, which would make the canvas draw twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) {
        // Keep creation order so equal sorting orders draw oldest first.
        auto at = std::lower_bound(r.begin(), r.end(), this,
                                   [](Canvas* a, Canvas* b) { return a->creationIndex_ < b->creationIndex_; });
        r.insert(at, this);
    }
    refresh();
}

void Canvas::onDisable() { unregister(this); }
void Canvas::onDestroy() { unregister(this); }

// A disabled canvas above does not count, so a nested canvas becomes a root while every canvas
// over it is off.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (enabledCanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top and the last match wins, so this finds the outermost enabled
    // canvas, not the nearest. With none above, the canvas is its own root.
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        t->gameObject()->forEachComponent<Canvas>([&](Canvas* c) {
            if (c->enabled()) root = c;
        });
    return root;
}

// Climbs to the nearest enabled canvas and asks it in turn, stopping at an override or a root.
// Under a root of order 5, a nested canvas of order 1 answers 5, or 1 with overrideSorting.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    Transform* t = transform() ? transform()->parent() : nullptr;
    for (; t; t = t->parent())
        if (Canvas* c = enabledCanvasOn(t->gameObject())) return c->effectiveSortingOrder();
    return sortingOrder;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    // The remembered scale starts at -1, so until the first refresh() the factor is computed from
    // the scaler directly.
    if (lastScale_ > 0) return lastScale_;
    auto* scaler = getComponent<CanvasScaler>();
    return scaler ? scaler->computeScaleFactor(Screen::current().size()) : 1.f;
}

Vector2 Canvas::canvasToScreen(Vector2 p) const { return p * scaleFactor(); }
Vector2 Canvas::screenToCanvas(Vector2 p) const { return p / scaleFactor(); }

void Canvas::refresh() {
    // Nested canvases keep the rect their layout gives them.
    if (!gameObject() || !isRootCanvas()) return;
    auto* rt = componentCast<RectTransform>(transform());
    if (!rt) return;
    Vector2 screen = Screen::current().size();
    auto* scaler = getComponent<CanvasScaler>();
    // computeScaleFactor() answers a positive finite number even for bad input, so the division
    // below holds.
    float s = scaler ? scaler->computeScaleFactor(screen) : 1.f;
    lastScale_ = s;
    // Only write what changed: every write bumps the transform and re-places the children.
    Vector2 size = screen / s;
    if (rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(0, 0)) rt->setAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->setPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->setSizeDelta(size);
    // The pivot is the middle, so the rect sits at half the screen. On a 2160 x 3840 screen at
    // scale 2 the size is 1080 x 1920 and the position (1080, 1920), which covers the screen
    // exactly.
    Vector3 pos{screen.x / 2, screen.y / 2, 0};
    if (rt->localPosition() != pos) rt->setLocalPosition(pos);
    if (rt->localScale() != Vector3(s, s, 1)) rt->setLocalScale({s, s, 1});
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->setLocalRotation(Quaternion(1, 0, 0, 0));
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

std::vector<Canvas*> Canvas::drawOrder() {
    std::vector<Canvas*> out;
    drawOrder(out);
    return out;
}

void Canvas::drawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : registry())
        if (c->isActiveAndEnabled() && c->drawsOnItsOwn()) out.push_back(c);
    // Ties keep registration order. A scene has a handful of canvases, and an insertion sort
    // needs none of the buffer std::stable_sort asks for on every touch.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        const int order = c->effectiveSortingOrder();
        size_t j = i;
        // The strict comparison stops at an equal order, which keeps ties in place: orders 2, 0, 2
        // become 0, 2, 2 with the older 2 still first.
        for (; j > 0 && order < out[j - 1]->effectiveSortingOrder(); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace engine::ui
