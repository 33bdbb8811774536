/*
 * Runs the program from arguments to exit code. It settles the flags and the data folder, builds
 * an App with or without a window, installs services, game, play tools and sound on it, then loads
 * the first scene and runs the loop. Setup problems return early, before any scene is loaded,
 * while problems found after the loop only set the exit code so that the remaining steps still
 * happen.
 */
#include "app/GameRunner.h"

#include <ctime>
#include <exception>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "app/PlayTools.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/WavRecorder.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gfx/Screen.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Services.h"
#include "scenes/Scenes.h"
#include "scenes/TestCard.h"
#include "scenes/round/GameScene.h"
#include "state/backend/BackendSettings.h"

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
    if (cl->dataDir.empty()) {
        // Filled in once here, so the code below can count on a data folder being named.
        cl->dataDir = engine::Paths::defaultDataDir();
        if (cl->dataDir.empty()) {
            err << "ballad: no home folder to keep the game's data in (HOME is unset and the user has no home "
                   "in the password database); give one with --data-dir DIR\n";
            return 2;
        }
    }
    const bool screenshot = !cl->screenshotFile.empty();
    // A screenshot or a sound file forces a headless run even without --headless, because both are
    // produced by the headless path below.
    const bool wantWindow = !cl->headless && !screenshot && cl->audioOutFile.empty();

    int code = 0;
    try {
        // An App is told at construction whether it is headless, so switching modes later means
        // building a new one from the same seed.
        auto makeApp = [&](bool headless) {
            engine::AppConfig appConfig;
            appConfig.seed = cl->seed;
            appConfig.headless = headless;
            return std::make_unique<engine::App>(appConfig);
        };
        std::unique_ptr<engine::App> appHolder = makeApp(!wantWindow);
        std::unique_ptr<engine::SdlBackend> window;
        if (wantWindow) {
            std::string why;
            window = engine::SdlBackend::open(*appHolder, why);
            if (!window) {
                out << "ballad: " << why << "; running headless\n";
                // The first App is destroyed before its replacement is built. Assigning directly
                // would construct the second while the first still existed.
                appHolder.reset();
                appHolder = makeApp(true);
            }
        }
        // Taken only now, because the fallback above may have replaced the App and an earlier
        // reference would dangle.
        engine::App& app = *appHolder;
        if (cl->safeArea) {
            // The canvases fit their content inside what a phone's edges leave.
            const auto [left, top, right, bottom] = *cl->safeArea;
            auto screen = std::make_shared<engine::Screen>();
            // The flag counts from the top left, but the rectangle starts at the bottom left and
            // carries a width and height. "0,100,0,60" becomes x 0, y 60, width 1080, height 1760.
            screen->setSafeArea({float(left), float(bottom), float(CommandLine::kScreenWidth - left - right),
                                 float(CommandLine::kScreenHeight - top - bottom)});
            app.setService(screen);
        }

        // Scenes must be registered before the name check below, which looks --scene up among
        // them.
        registerScenes(app);
        registerTestCard(app);
        if (!app.scenes().exists(cl->scene)) {
            err << "ballad: unknown scene '" << cl->scene << "'\n" << CommandLine::usage();
            return 2;
        }

        // Both overrides are set before the services are installed, so whatever reads them during
        // installation already finds them.
        engine::AdSettings::setFillOverride(engine::AdSettings::parseFill(cl->ads));
        BackendSettings::setBaseUrlOverride(cl->backendUrl);
        engine::ServicesConfig services;
        services.dataDir = cl->dataDir;
        services.remoteConfigFile = cl->remoteConfigFile;
        services.logToFile = true;
        engine::installServices(app, services);
        installGame(app);
        if (!cl->song.empty()) {
            std::string why;
            // An unusable song ends the run with code 2, like a bad flag.
            if (!prepareSongRound(cl->song, difficultyFromName(cl->difficulty), why)) {
                err << "ballad: " << why << "\n";
                return 2;
            }
        }
        {
            std::string why;
            // A script is read and checked here, so a bad line stops the run before a scene loads.
            if (!installPlayTools(*cl, why)) {
                err << "ballad: " << why << "\n";
                return 2;
            }
        }
        engine::installAudio(app, {.sdl = window != nullptr});
        std::shared_ptr<engine::WavRecorder> audioOut;
        if (!cl->audioOutFile.empty()) {
            // Refused before the run, as a screenshot's path would be after it.
            std::string why;
            audioOut = engine::WavRecorder::open(cl->audioOutFile, why);
            // Asking for a sound file ruled out a window above, so the headless device is the one
            // to look for.
            auto* device = app.service<engine::HeadlessAudioDevice>();
            if (!audioOut || !device) {
                err << "ballad: could not write the sound to " << cl->audioOutFile << ": "
                    << (audioOut ? "no headless mixer" : why) << "\n";
                return 1;
            }
            device->setRecorder(audioOut);
        }
        {
            // The store may create its file lazily; the first run leaves a mark so it exists.
            auto& prefs = engine::Prefs::current();
            if (!prefs.hasKey("first_run_at"))
                prefs.setString("first_run_at", std::to_string(static_cast<long long>(std::time(nullptr))));

            int frames = 0;
            if (window) {
                app.scenes().load(cl->scene);
                // Without --seconds the window gets 0, meaning no time limit, rather than the
                // default of 10.
                frames = window->run(cl->secondsGiven ? cl->seconds : 0);
                // Quitting: the sound stops now, and nothing waits for the device to drain.
                if (auto device = app.service<engine::AudioDevice>()) device->stop();
            } else {
                engine::HeadlessBackend backend(app);
                app.scenes().load(cl->scene);
                // A run that fell back from a window also lands here, so without --seconds it ends
                // after the default 10 virtual seconds.
                frames = backend.runFor(cl->seconds);
                if (screenshot && !engine::Screenshot::save(cl->screenshotFile)) {
                    err << "ballad: could not write the screenshot " << cl->screenshotFile << "\n";
                    // Only the code is set, without returning, so that the recording below is
                    // still finished.
                    code = 1;
                }
                if (std::string why; audioOut && !audioOut->finish(why)) {
                    err << "ballad: could not write the sound to " << cl->audioOutFile << ": " << why << "\n";
                    code = 1;
                }
            }
            engine::Log::info("ran " + std::to_string(frames) + " frames in scene " + app.scenes().activeSceneName());
            // A scripted tap that found nothing to press fails the run like a bad script does.
            if (auto* script = app.world().findObjectOfType<ScriptedInput>(true); script && script->failed()) {
                err << "ballad: the script waited in vain for \"" << script->failedName() << "\"\n";
                // Replaces a 1 set by a failed screenshot or sound file.
                code = 2;
            }
        }
        // The backend was opened on the App, so it is closed while the App still exists.
        window.reset();
    } catch (const std::exception& e) {
        err << "ballad: " << e.what() << "\n";
        code = 1;
    } catch (...) {
        err << "ballad: unexpected failure\n";
        code = 1;
    }
    // Reached after the try block's locals are gone, so the App's teardown comes before the log
    // file setting changes.
    engine::Log::setFile("");
    return code;
}
