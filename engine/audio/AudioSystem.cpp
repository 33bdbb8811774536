/*
 * Builds the app's sound services and picks an output by falling through three choices: the sound
 * server, SDL, then a headless device. The mixer comes first because each device is opened on it.
 * The chosen device is then driven once per run of the Audio phase.
 */
#include "engine/audio/AudioSystem.h"

#include <strings.h>

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/PulseAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

// True when the variable is unset, empty or "pulseaudio" in any letter case. Another value, such
// as "alsa", skips the server and leaves the choice to SDL.
bool soundServerAllowed() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return !driver || !*driver || strcasecmp(driver, "pulseaudio") == 0;
}

AudioDevice* installAudio(App& app, const AudioConfig& config) {
    auto mixer = std::make_shared<Mixer>();
    app.setService<Mixer>(mixer);
    if (!app.service<AudioLoader>()) app.setService<AudioLoader>(std::make_shared<AudioLoader>(app.mainQueue()));

    std::shared_ptr<AudioDevice> device;
    if (config.sdl && soundServerAllowed()) {
        std::string why;
        if (auto server = PulseAudioDevice::open(mixer, config.bufferFrames, why)) {
            device = std::move(server);
        } else {
            Log::warning(why + "; trying SDL's audio");
        }
    }
    if (config.sdl && !device) {
        std::string why;
        if (auto sdl = SdlAudioDevice::open(mixer, config.bufferFrames, why)) {
            device = std::move(sdl);
        } else {
            Log::warning(why + "; sound is mixed but not heard");
        }
    }
    if (!device) {
        auto headless = std::make_shared<HeadlessAudioDevice>(mixer);
        headless->setCapture(config.capture);
        app.setService<HeadlessAudioDevice>(headless);
        device = headless;
    }
    app.setService<AudioDevice>(device);
    // The system holds the device weakly, so it doesn't extend its life; once the last owner lets
    // go, lock() fails and the step does nothing.
    std::weak_ptr<AudioDevice> weak = device;
    app.addSystem(App::Phase::Audio, [weak, &app] {
        if (auto d = weak.lock()) d->frame(app.time().unscaledDeltaTime);
    });
    return device.get();
}

}  // namespace engine
