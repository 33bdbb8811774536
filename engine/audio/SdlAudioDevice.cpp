#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)), clock_(Mixer::kSampleRate) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::shared_ptr<Mixer> mixer, int bufferFrames, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(std::move(mixer)));
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames > 0 ? bufferFrames : 1024);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = dev.get();
    // No changes allowed: SDL converts, so the mixer always sees its own format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        why = std::string("SDL audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->device_ = id;
    dev->bufferFrames_ = have.samples;
    // The buffer being filled is heard after the one now playing.
    dev->clock_.setLatency(have.samples);
    dev->mixer_->setPlaybackClock([d = dev.get()] { return d->playbackPosition(); });
    SDL_PauseAudioDevice(id, 0);
    Log::info("audio: SDL device " + std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) +
              " frames a buffer");
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mixer_->setPlaybackClock(nullptr);
}

double SdlAudioDevice::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

double SdlAudioDevice::playbackPosition() { return clock_.position(now()); }

void SdlAudioDevice::callback(void* self, uint8_t* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    int frames = len / static_cast<int>(2 * sizeof(float));
    double at = dev->now();
    dev->mixer_->mix(reinterpret_cast<float*>(stream), frames);
    dev->clock_.onCallback(at, frames);
}

}  // namespace engine
