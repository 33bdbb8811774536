#pragma once
#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

// A component that keeps its own object and transforms at hand.
class GameBehaviour : public engine::Component {
public:
    engine::GameObject* CachedObject();
    engine::Transform* CachedTransform();
    // None when the transform is not a rect transform; the test is repeated on the next read.
    engine::RectTransform* CachedRectTransform();

protected:
    GameBehaviour() = default;

private:
    engine::GameObject* cachedObject = nullptr;
    engine::Transform* cachedTransform = nullptr;
    engine::RectTransform* cachedRectTransform = nullptr;
};
