#include "engine/services/Services.h"

#include <memory>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/services/DebugConsole.h"
#include "engine/services/Haptics.h"
#include "engine/services/Platform.h"
#include "engine/services/ShareSheet.h"

namespace engine {

void installServices(App& app, const ServicesConfig& config) {
    std::string dataDir = config.dataDir.empty() ? Paths::defaultDataDir() : config.dataDir;
    std::string assetsDir = config.assetsDir.empty() ? Paths::defaultAssetsDir() : config.assetsDir;
    auto paths = std::make_shared<Paths>(dataDir, assetsDir);
    app.setService<Paths>(paths);

    // The service files are joined through the same check as outside names: a link from the
    // data folder to elsewhere is refused, and the service falls back as for a missing file.
    auto inData = [&](const char* relative) { return paths->resolve(relative).value_or(""); };
    if (config.logToFile) {
        if (auto log = paths->resolve("logs/ballad.log")) Log::setFile(*log);
    }
    files::removeStaleTemporaries(paths->dataDir());

    std::string prefsFile;
    if (!config.memoryPrefs) {
        prefsFile = inData("prefs.sqlite");
        if (prefsFile.empty()) Log::error("services: no usable preferences path; settings are kept in memory");
    }
    app.setService<Prefs>(std::make_shared<Prefs>(prefsFile));
    app.setService<Resources>(std::make_shared<Resources>(paths->assetsDir()));
    app.setService<Http>(std::make_shared<Http>(app.mainQueue()));

    if (config.fakeAnalytics) {
        auto fake = std::make_shared<FakeAnalytics>();
        app.setService<Analytics>(fake);
        app.setService<FakeAnalytics>(fake);
    } else {
        // A file named on the command line is the user's own choice and may lie anywhere.
        std::string remote = config.remoteConfigFile.empty() ? inData("remote-config.json") : config.remoteConfigFile;
        app.setService<Analytics>(std::make_shared<FileAnalytics>(inData("analytics.jsonl"), remote));
    }

    app.setService<DebugConsole>(std::make_shared<DebugConsole>());
    auto platform = std::make_shared<Platform>();
    platform->headless = app.config().headless;
    app.setService<Platform>(platform);
    app.setService<ShareSheet>(std::make_shared<ShareSheet>());
    app.setService<StoragePermission>(std::make_shared<StoragePermission>());
    app.setService<Haptics>(std::make_shared<Haptics>());

    Log::info("services ready; data folder " + paths->dataDir());
}

}  // namespace engine
