#pragma once
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "framework/base/Singleton.h"

// Blocks all UI input by switching the UI event system off while guards are held. Named guards
// stay until cleared by name; an unnamed one clears itself after AUTO_CLEAR_TIME. Until
// InitEventSystem has been called there is no event system to switch, and a guard only marks
// IsGuarded and logs. All lines are warnings.
class TouchGuardManager : public Singleton<TouchGuardManager> {
public:
    static constexpr float AUTO_CLEAR_TIME = 0.2f;

    bool IsGuarded() const { return isGuarded_; }

    void InitEventSystem();
    void Guard(const std::string& key);
    void Clear(const std::string& key);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void SetEventSystemEnabled(bool on);
    void ClearAllGuards();

    const std::vector<std::string>& keys() const { return guardKeys; }
    engine::ui::EventSystem* eventSystem() const { return _currentEventSystem.get(); }

    bool autoClear = true;

protected:
    void update() override;

private:
    bool isGuarded_ = false;
    engine::Ref<engine::ui::EventSystem> _currentEventSystem;
    float guardTime = 0;
    std::vector<std::string> guardKeys;
    bool paused = false;
};
