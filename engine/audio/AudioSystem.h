#pragma once
#include <memory>
#include <string>

namespace engine {

class App;
class AudioDevice;

struct AudioConfig {
    bool sdl = false;          // the window backend's device; headless otherwise
    int bufferFrames = 256;    // SDL buffer size asked first (larger ones follow when refused)
    bool capture = false;      // headless: keep the mixed output for tests
};

// Puts a Mixer, an AudioLoader and a device on the app and advances the device in the audio
// phase. When the SDL device cannot open, the headless one stands in (with a log line).
AudioDevice* installAudio(App& app, const AudioConfig& config = {});

}  // namespace engine
