/*
 * Sets up the bot and the script player on one object that outlives scene changes, or does nothing
 * when neither was asked for.
 */
#include "app/PlayTools.h"


#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"

bool installPlayTools(const CommandLine& cl, std::string& error) {
    error.clear();
    std::optional<InputScript> script;
    if (!cl.scriptFile.empty()) {
        // Loaded before the object is created, so a bad script leaves nothing behind.
        script = InputScript::load(cl.scriptFile, error);
        if (!script) return false;
    }
    if (!cl.autoplay && !script) return true;
    engine::GameObject* go = engine::GameObject::create("PlayTools");
    engine::dontDestroyOnLoad(go);
    if (cl.autoplay) {
        auto* bot = go->addComponent<Autoplay>();
        // With --song the run starts in the round, so the bot leaves the menus alone.
        bot->playMenus = cl.song.empty();
        bot->road = Autoplay::roadFromName(cl.road).value_or(Autoplay::Road::Free);
        bot->sceneSteps = Autoplay::stepsFor(bot->road);
    }
    if (script) {
        go->addComponent<ScriptedInput>()->script = std::move(*script);
        // Counted on the component, since the local script has just been moved from.
        engine::Log::info("script: " + std::to_string(go->getComponent<ScriptedInput>()->script.events.size()) +
                          " events from " + cl.scriptFile);
    }
    return true;
}
