#pragma once
#include "engine/core/Math.h"
#include "engine/core/world/Component.h"

namespace engine {

// An orthographic camera looking down -z at the world. orthographicSize is half the visible
// height in world units; the view fills the logical screen.
class Camera : public Component {
public:
    float orthographicSize = 5.f;
    Color backgroundColor = Color::black();
    bool clearsBackground = true;

    // The camera tagged "MainCamera", else the first active camera; null when there is none.
    static Camera* main();

    // Screen units (1080x1920, y up) per world unit.
    float pixelsPerWorldUnit() const;
    Vector2 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector2 screen) const;
};

}  // namespace engine
