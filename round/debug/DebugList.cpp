/*
 * Hides the scene's test objects at start and registers two console commands, whose handlers call
 * the static functions here and so need no DebugList instance.
 */
#include "round/debug/DebugList.h"

#include "engine/services/DebugConsole.h"
#include "round/GameController.h"
#include "round/stage/MapData.h"
#include "state/GameStatic.h"
#include "state/LevelController.h"

// Zero counts as on: "kc 0" enables no-death and "kc -1" disables it.
void DebugList::NotDie(int value) {
    GameController::notDie = value >= 0;
    engine::Log::info(std::string("kc: no death ") + (GameController::notDie ? "on" : "off"));
}

void DebugList::SwapCharacter() {
    LevelController* run = LevelController::ins.get();
    if (!run) {
        engine::Log::warning("sc: no run state; nothing to swap");
        return;
    }
    // The flag flips even when no round is running; the stage swap below needs both GameStatic and
    // a live GameController with a stage.
    run->isSwapCharacter = !run->isSwapCharacter;
    if (!GameStatic::ins) return;
    if (GameController* gc = GameController::THIS.get())
        if (MapData* stage = gc->mapData.get()) stage->SwapCharacter();
}

void DebugList::RegisterCommands() {
    engine::DebugConsole& console = engine::DebugConsole::current();
    console.registerCommand("kc", "Khong chet", [](const std::vector<std::string>& args) {
        int v = 0;
        // A failed parse leaves the current setting unchanged.
        if (!engine::DebugConsole::intArg(args, 0, v)) {
            engine::Log::warning("kc needs a whole number (0 on, -1 off)");
            return;
        }
        NotDie(v);
    });
    console.registerCommand("sc", "Swap Character", [](const std::vector<std::string>&) { SwapCharacter(); });
}

void DebugList::start() {
    for (const auto& obj : listTestObj)
        if (engine::GameObject* o = obj.get()) o->setActive(false);
    RegisterCommands();
}
