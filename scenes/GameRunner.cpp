/*
 * Takes the program from its arguments to an exit code: it parses the flags, creates the app,
 * registers the scenes, installs the services and runs the chosen scene for the requested virtual
 * seconds. The code is 0 after a finished run or for help, 1 when an exception reaches the
 * handlers below, and 2 for bad arguments or an unknown scene. The later steps take the app, so it
 * is created first.
 */
#include "scenes/GameRunner.h"

#include <ctime>
#include <exception>
#include <ostream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/Services.h"
#include "scenes/CommandLine.h"
#include "scenes/Scenes.h"

int runGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        err << "ballad: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl->help) {
        out << CommandLine::usage();
        return 0;
    }
    if (!cl->headless) out << "ballad: no window backend in this build; running headless\n";

    int code = 0;
    try {
        engine::AppConfig appConfig;
        appConfig.seed = cl->seed;
        // Set whatever `cl->headless` says; without that flag only the notice above differs.
        appConfig.headless = true;
        engine::App app(appConfig);

        registerScenes(app);
        // Needs the registrations above, and comes before the services so that a mistyped name
        // leaves without installing them.
        if (!app.scenes().exists(cl->scene)) {
            err << "ballad: unknown scene '" << cl->scene << "'\n" << CommandLine::usage();
            return 2;
        }

        engine::ServicesConfig services;
        services.dataDir = cl->dataDir;
        services.remoteConfigFile = cl->remoteConfigFile;
        services.logToFile = true;
        engine::installServices(app, services);
        {
            // The store may create its file lazily; the first run leaves a mark so it exists.
            auto& prefs = engine::Prefs::current();
            // Written only when missing, so later runs keep the first time.
            if (!prefs.hasKey("first_run_at"))
                prefs.setString("first_run_at", std::to_string(static_cast<long long>(std::time(nullptr))));

            engine::HeadlessBackend backend(app);
            app.scenes().load(cl->scene);
            int frames = backend.runFor(cl->seconds);
            engine::Log::info("ran " + std::to_string(frames) + " frames in scene " + app.scenes().activeSceneName());
        }
    } catch (const std::exception& e) {
        err << "ballad: " << e.what() << "\n";
        code = 1;
    } catch (...) {
        err << "ballad: unexpected failure\n";
        code = 1;
    }
    engine::Log::setFile("");
    return code;
}
