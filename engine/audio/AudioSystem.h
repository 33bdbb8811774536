#pragma once
#include <memory>
#include <string>

namespace engine {

class App;
class AudioDevice;

struct AudioConfig {
    bool sdl = false;          // the window backend's devices (sound server, SDL); headless otherwise
    int bufferFrames = 256;    // buffer size asked first (larger ones follow when refused)
    bool capture = false;      // headless: keep the mixed output for tests
};

// Whether the window may use the sound server's device: SDL_AUDIODRIVER unset or naming the
// server's own driver ("dummy" and the others keep SDL's audio).
bool soundServerAllowed();

// Puts a Mixer, an AudioLoader and a device on the app and advances the device in the audio
// phase. The window's device is the sound server's when one answers, else SDL's; when neither
// opens, the headless one stands in (each fallback with a log line saying why).
AudioDevice* installAudio(App& app, const AudioConfig& config = {});

}  // namespace engine
