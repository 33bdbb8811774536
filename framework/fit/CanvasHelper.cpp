/*
 * Keeps the "SafeArea" child of each canvas anchored to the part of the screen that is free to
 * use. The helpers share one ScreenState per App, holding the list of live helpers and the last
 * screen values seen. Each helper joins the list in awake and fits itself in start. After that
 * only the first in the list polls the screen: it raises its own events for size or orientation
 * changes, and a changed safe area refits every listed helper.
 */
#include "framework/fit/CanvasHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/fit/CanvasScaleMatchModifier.h"

using namespace engine;

CanvasHelper::ScreenState& CanvasHelper::state() {
    App* app = App::current();
    if (!app) {
        static ScreenState none;
        return none;
    }
    // Kept as a service so that it lives and dies with its App.
    if (!app->service<ScreenState>()) app->setService(std::make_shared<ScreenState>());
    return *app->service<ScreenState>();
}

// The test is strict, so a square screen counts as portrait: 1920x1080 is landscape, 1000x1000 is
// not.
CanvasHelper::ScreenOrientation CanvasHelper::orientationOf(Vector2 size) {
    return size.x > size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// Answers for the longest-registered helper only; zero when none is registered or it has no rect
// transform.
Vector2 CanvasHelper::GetCanvasSize() {
    auto& reg = state().registry;
    if (reg.empty()) return {0, 0};
    auto* rt = reg.front()->rectTransform.get();
    return rt ? rt->sizeDelta() : Vector2{0, 0};
}

Vector2 CanvasHelper::GetSafeAreaSize() {
    for (CanvasHelper* h : state().registry)
        if (auto* sa = h->safeAreaTransform.get()) return sa->sizeDelta();
    return GetCanvasSize();
}

GameObject* CanvasHelper::install(GameObject* canvasObject) {
    GameObject* area = GameObject::createWith<RectTransform>("SafeArea");
    auto* rt = static_cast<RectTransform*>(area->transform());
    rt->setParent(canvasObject->transform(), false);
    rt->stretchToParent();
    // The helper finds its child when it wakes, so the child comes first.
    canvasObject->addComponent<CanvasHelper>();
    // Added only when absent, so a canvas that already has its own keeps it and its settings.
    if (!canvasObject->getComponent<ui::CanvasScaler>()) canvasObject->addComponent<ui::CanvasScaler>();
    if (!canvasObject->getComponent<CanvasScaleMatchModifier>()) canvasObject->addComponent<CanvasScaleMatchModifier>();
    return area;
}

void CanvasHelper::awake() {
    ScreenState& s = state();
    if (std::find(s.registry.begin(), s.registry.end(), this) == s.registry.end()) s.registry.push_back(this);
    canvas = getComponent<ui::Canvas>();
    rectTransform = dynamic_cast<RectTransform*>(transform());
    safeAreaTransform = nullptr;
    // Only a direct child is accepted; otherwise the pointer stays null and FitSafeArea does
    // nothing.
    if (Transform* child = transform()->find("SafeArea"))
        if (child->parent() == transform()) safeAreaTransform = dynamic_cast<RectTransform*>(child);
    // The first helper seeds the shared values, so the first update does not take the starting
    // screen for a change.
    if (!s.screenStateInitialized) {
        const Screen& screen = Screen::current();
        s.lastOrientation = orientationOf(screen.size());
        s.lastResolution = screen.size();
        s.lastSafeArea = screen.safeArea();
        s.screenStateInitialized = true;
    }
}

void CanvasHelper::start() { FitSafeArea(); }

void CanvasHelper::onDestroy() {
    // If the first helper leaves, the next in the list takes over the polling in update.
    auto& reg = state().registry;
    std::erase(reg, this);
}

void CanvasHelper::FitSafeArea() {
    RectTransform* sa = safeAreaTransform.get();
    if (!sa) return;
    const Screen& screen = Screen::current();
    float w = screen.width(), h = screen.height();
    Rect area = screen.safeArea();
    // A minimised window or a broken report leaves the last layout in place.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(area.width > 0) || !(area.height > 0) || !std::isfinite(area.x) || !std::isfinite(area.y) ||
        !std::isfinite(area.width) || !std::isfinite(area.height))
        return;
    // On a 1000x2000 screen, an area at y 100 with height 1800 gives vertical anchors 0.05 and
    // 0.95.
    sa->setAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void CanvasHelper::update() {
    ScreenState& s = state();
    if (s.registry.empty() || s.registry.front() != this) return;
    const Screen& screen = Screen::current();
    Vector2 size = screen.size();
    if (!(size.x > 0) || !(size.y > 0)) return;
    if (!mobilePlatform) {
        if (size != s.lastResolution) {
            HandleResolutionChange(size);
            // The anchors are fractions of the screen, so a new size needs a refit as well.
            HandleSafeAreaChange(screen.safeArea());
        }
    } else {
        // In this branch a size change that keeps the orientation raises no event.
        ScreenOrientation o = orientationOf(size);
        if (o != s.lastOrientation) HandleOrientationChange(o, size);
    }
    // The backend reports the safe area on every platform here.
    if (screen.safeArea() != s.lastSafeArea) HandleSafeAreaChange(screen.safeArea());
}

void CanvasHelper::HandleResolutionChange(Vector2 size) {
    // The state is stored before the event is raised, so handlers already read the new values.
    ScreenState& s = state();
    s.lastResolution = size;
    s.isLandscape = size.y < size.x;
    onResolutionChange.raise();
}

void CanvasHelper::HandleOrientationChange(ScreenOrientation o, Vector2 size) {
    ScreenState& s = state();
    s.lastOrientation = o;
    s.lastResolution = size;
    s.isLandscape = o == ScreenOrientation::LandscapeLeft;
    onOrientationChange.raise();
}

void CanvasHelper::HandleSafeAreaChange(Rect area) {
    ScreenState& s = state();
    // Stored first, so the comparison at the end of update does not refit again after a resolution
    // change.
    s.lastSafeArea = area;
    // Copy: a refit may not change the list, but a handler elsewhere might.
    auto list = s.registry;
    for (CanvasHelper* h : list) h->FitSafeArea();
}
