/*
 * Keeps the list of toggles in a group and switches the others off when one turns on.
 * Toggle::setGroup() adds and removes members, and Toggle::set() reports a toggle that has just
 * turned on.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/controls/Toggle.h"

namespace engine::ui {

void ToggleGroup::registerToggle(Toggle* toggle) {
    if (!toggle) return;
    for (auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::unregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; }),
                   toggles_.end());
}

// Returns a fresh list, so listeners that join or leave do not disturb a loop over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (Toggle* p = t.get(); p && !p->isDestroyRequested()) out.push_back(p);
    return out;
}

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // set(false) refuses the active toggle of a strict group, so the rule is lifted for the loop.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::notifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : toggles()) {
        if (t == toggle || !t->isOn()) continue;
        // Written directly: in a strict group, if this toggle joined before the new one,
        // activeToggle() still returns it and set(false) would refuse.
        t->isOn_ = false;
        t->showGraphic();
        if (notify) t->onValueChanged.raise(false);
    }
}

}  // namespace engine::ui
