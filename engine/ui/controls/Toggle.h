/*
 * Declares an on/off widget that may belong to one group; both setters go through set() and differ
 * only in whether signals are raised.
 */
#pragma once
#include "engine/core/Signal.h"
#include "engine/core/world/Object.h"
#include "engine/ui/controls/Selectable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; its check graphic is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    // Hidden by disabling the component; separate from targetGraphic, which takes the tints.
    Ref<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(PointerEventData& e) override;

protected:
    void onEnable() override;
    void onDestroy() override;

private:
    // The group writes isOn_ directly, since set() could refuse to switch off the active toggle.
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
