#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/world/Component.h"
#include "engine/gfx/Image.h"

namespace engine {

class Renderer;
class Camera;

// A sprite in the world, drawn through the camera. Its size in world units is the sprite's
// pixel size / pixelsPerUnit, placed around the pivot and by the transform.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerIndex() const;
    // World corners: bottom-left, bottom-right, top-right, top-left.
    std::array<Vector3, 4> worldCorners() const;
    void draw(Renderer& renderer, const Camera& camera) const;

private:
    // Corners of a part of the sprite given as fractions of its size from the left and bottom.
    std::array<Vector3, 4> cornersOf(float left, float bottom, float right, float top) const;
};

}  // namespace engine
