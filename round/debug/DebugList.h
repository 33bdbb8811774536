#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "framework/base/Singleton.h"

// Test objects of the round scene, hidden at start, and the console commands "kc" and "sc".
class DebugList : public Singleton<DebugList> {
public:
    std::vector<engine::Ref<engine::GameObject>> listTestObj;

    // "kc": value >= 0 turns no-death on, a negative value turns it off.
    static void NotDie(int value);
    // "sc": flips the run's swap flag and, during a round, swaps the stage's characters.
    static void SwapCharacter();
    // Binds the commands to the static functions; the scene reloads for every song, so this
    // only replaces the earlier registration.
    static void RegisterCommands();

protected:
    void start() override;
};
