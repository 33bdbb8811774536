#pragma once
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"

namespace engine::ui {

class Toggle;

// At most one toggle of the group is on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void registerToggle(Toggle* toggle);
    void unregisterToggle(Toggle* toggle);
    bool anyTogglesOn() const;
    Toggle* activeToggle() const;
    void setAllTogglesOff(bool notify = true);
    // The toggles of the group that are alive, in the order they joined.
    std::vector<Toggle*> toggles() const;

private:
    friend class Toggle;
    // A member turned on: the others go off.
    void notifyToggleOn(Toggle* toggle, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
