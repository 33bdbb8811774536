#pragma once
#include <string_view>

#include "engine/core/world/Component.h"

// The game's tagged information line: the message followed by " WexoDebug ".
class CustomDebug : public engine::Component {
public:
    static void Log(std::string_view message);
    static const char* boolText(bool value) { return value ? "True" : "False"; }
};
