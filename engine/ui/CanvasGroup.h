#pragma once
#include "engine/core/world/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades and gates a whole subtree: alpha multiplies into every graphic below, interactable and
// blocksRaycasts switch its widgets and touch targets off.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    // Off: the group's graphics are skipped by touches, so what lies under receives them.
    bool blocksRaycasts = true;
    // Groups above this one have no say below it.
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of every enabled group on the object and above it.
    static State resolve(const GameObject* object);
    // Folds this group into the state of the groups above it.
    State apply(const State& above) const;
};

}  // namespace engine::ui
