#include "engine/gfx/Camera.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Screen.h"

namespace engine {

Camera* Camera::main() {
    App* app = App::current();
    if (!app) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : app->world().findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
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
