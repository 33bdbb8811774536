/*
 * Copies the view into its own string so the tag can be appended.
 */
#include "framework/base/CustomDebug.h"

#include <string>

#include "engine/core/Log.h"

void CustomDebug::Log(std::string_view message) {
    std::string line(message);
    line += " WexoDebug ";
    engine::Log::info(line);
}
