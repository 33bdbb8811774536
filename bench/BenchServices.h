#pragma once
#include <string>

#include "engine/services/Services.h"

// A benchmark's services on a scratch folder: the built assets, preferences in memory, recorded
// analytics and no log file, so a run measures the game and not the disk.
inline engine::ServicesConfig benchServices(const std::string& dir) {
    engine::ServicesConfig services;
    services.assetsDir = BALLAD_BUILD_DIR "/assets";
    services.dataDir = dir;
    services.memoryPrefs = true;
    services.fakeAnalytics = true;
    services.logToFile = false;
    return services;
}
