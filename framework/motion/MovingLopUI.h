#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// The sway of MovingLoop for a UI element: moves its anchored x.
class MovingLopUI : public engine::Component {
public:
    float range = 3.f;
    float speed = 2.f;
    float currentOffset = 0;
    float phase = 0;
    engine::Vector3 nextPosition{0, 0, 0};
    engine::Ref<engine::RectTransform> rectTransform;

    float offsetAt(float t) const;

protected:
    void onEnable() override;
    void update() override;
};
