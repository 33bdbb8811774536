#pragma once
#include <string>

namespace engine {

class App;

struct ServicesConfig {
    std::string dataDir;            // empty: Paths::defaultDataDir()
    std::string assetsDir;          // empty: Paths::defaultAssetsDir()
    std::string remoteConfigFile;   // empty: <dataDir>/remote-config.json
    bool memoryPrefs = false;       // tests: keep the preferences in memory
    bool fakeAnalytics = false;     // tests: FakeAnalytics instead of the file one
    bool logToFile = true;          // <dataDir>/logs/ballad.log
};

// Creates the engine services (Paths, Prefs, Resources, Http, Analytics, DebugConsole, Platform,
// ShareSheet, StoragePermission, Haptics) on the app. Prefs live in <dataDir>/prefs.sqlite.
void installServices(App& app, const ServicesConfig& config);

}  // namespace engine
