#pragma once
#include "engine/core/Engine.h"

namespace engine {
class Camera;
namespace ui {
class Text;
}
}  // namespace engine

// A score number that follows a note box. With clampToScreen it is placed at the box's viewport
// point (0..1 across the screen, depth in z), kept clampBorderSize inside each edge.
class HoveringText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> guiText;
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset{0, 1, 0};
    bool clampToScreen = false;
    float clampBorderSize = 0.05f;
    bool useMainCamera = true;
    engine::Ref<engine::Camera> cameraToUse;
    engine::Ref<engine::Camera> activeCamera;
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Transform> cameraTransform;

    void setCamera(engine::Camera* camera);
    // Follows the box's transform, half a unit above its height.
    void setTarget(engine::Transform* box, float sizeY);

protected:
    void start() override;
    void lateUpdate() override;
};
