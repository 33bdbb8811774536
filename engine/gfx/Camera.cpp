#include "engine/gfx/Camera.h"

#include <cmath>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Screen.h"

namespace engine {

Camera* Camera::main() {
    App* app = App::current();
    if (!app) return nullptr;
    // Asked more than once a frame: the world's cameras (on or off) are gathered again only when
    // its objects or components change; who is on, off or tagged is read afresh on every call.
    static const World* gatheredFrom = nullptr;
    static uint64_t gatheredAt = 0;
    static std::vector<Camera*> cameras;
    const World& world = app->world();
    if (gatheredFrom != &world || gatheredAt != World::structureVersion()) {
        cameras.clear();
        for (const auto& go : world.objects())
            for (const auto& comp : go->components())
                if (auto* cam = componentCast<Camera>(comp.get())) cameras.push_back(cam);
        gatheredFrom = &world;
        gatheredAt = World::structureVersion();
    }
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (c->gameObject()->isDestroyRequested() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::pixelsPerWorldUnit() const {
    float size = (std::isfinite(orthographicSize) && orthographicSize > 0) ? orthographicSize : 5.f;
    return Screen::current().height() / (2 * size);
}

Vector2 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 cam = transform()->position();
    Vector2 half = Screen::current().size() / 2.f;
    float k = pixelsPerWorldUnit();
    return {half.x + (world.x - cam.x) * k, half.y + (world.y - cam.y) * k};
}

Vector3 Camera::screenToWorldPoint(Vector2 screen) const {
    Vector3 cam = transform()->position();
    Vector2 half = Screen::current().size() / 2.f;
    float k = pixelsPerWorldUnit();
    return {cam.x + (screen.x - half.x) / k, cam.y + (screen.y - half.y) / k, 0};
}

}  // namespace engine
