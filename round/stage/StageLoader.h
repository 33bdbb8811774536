#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Json.h"

namespace engine {
class Resources;
}

class MapData;

// Builds stage objects from the descriptions "maps/<id>" packaged with the content: background,
// characters (sprite, animator, foot, icons), decorations with their triggers, the start, end
// and lose animations, and the MapData that names them.
class StageLoader {
public:
    static constexpr const char* kFolder = "maps";

    // Registers a template "maps/<id>" for every description in the assets' maps folder;
    // answers the ids, sorted.
    static std::vector<std::string> registerStages(engine::Resources& resources);
    // The stage of a packaged description ("maps/<id>"); null, logged, when it is missing or unusable.
    static engine::GameObject* load(const std::string& path);
    // The stage of a description's text; `what` names it in log lines.
    static engine::GameObject* build(const std::string& text, const std::string& what);
    static engine::GameObject* build(const engine::Json& description, const std::string& what);
};
