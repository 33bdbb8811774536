/*
 * Tracks one guarded flag plus a list of distinct names, and switches the UI event system off and
 * on with them. Guard sets the flag and restarts the timer; the guard falls when the last name is
 * cleared or, with no names held, when update sees the time run out.
 */
#include "framework/input/TouchGuardManager.h"

#include <algorithm>
#include <cctype>


using engine::Log;

namespace {
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void TouchGuardManager::InitEventSystem() {
    _currentEventSystem = engine::ui::EventSystem::current();
    ClearAllGuards();
}

void TouchGuardManager::Guard(const std::string& key) {
    // Pausing blocks new guards only; one already held stays until it is cleared.
    if (paused) return;
    isGuarded_ = true;
    guardTime = 0;
    SetEventSystemEnabled(false);
    if (!key.empty() && std::find(guardKeys.begin(), guardKeys.end(), key) == guardKeys.end()) {
        guardKeys.push_back(key);
        Log::warning("TOUCH GUARDING WITH KEY. key = " + lowerCase(key));
    }
    Log::warning("TOUCH GUARDING...");
}

void TouchGuardManager::Clear(const std::string& key) {
    // With no names held, a call with whatever key ends the unnamed guard. While names are held,
    // an unknown key changes nothing.
    if (guardKeys.empty()) {
        ClearAllGuards();
        Log::warning("- TOUCH GUARD IS CLEARED");
        return;
    }
    auto it = std::find(guardKeys.begin(), guardKeys.end(), key);
    if (it == guardKeys.end()) return;
    guardKeys.erase(it);
    if (guardKeys.empty()) {
        ClearAllGuards();
        Log::warning("- TOUCH GUARD IS CLEARED with Key: " + key);
    }
}

void TouchGuardManager::SetEventSystemEnabled(bool on) {
    if (auto* events = _currentEventSystem.get()) {
        events->setEnabled(on);
        return;
    }
    Log::warning("_currentEventSystemがnullです!");
}

void TouchGuardManager::ClearAllGuards() {
    isGuarded_ = false;
    SetEventSystemEnabled(true);
    guardKeys.clear();
}

void TouchGuardManager::update() {
    // The timer stands still while a name is held. Otherwise, with frames of 0.1 s, it reads 0.1,
    // 0.2, 0.3 and clears on the third, as 0.2 does not exceed the limit.
    if (!autoClear || !isGuarded_ || !guardKeys.empty()) return;
    guardTime += engine::Time::deltaTime();
    if (guardTime > AUTO_CLEAR_TIME) {
        Log::warning("# AUTO TOUCH GUARD CLEAR!!");
        Clear("");
    }
}
