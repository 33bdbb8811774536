/*
 * Plays the mixer through SDL: SDL's audio thread calls callback(), which mixes straight into the
 * device's buffer and tells clock_ how many frames went out and when. The same callback times the
 * gap since the call before and counts late ones in starves_, which frame() reads to close the
 * device and open it again at twice the size. Times are seconds since epoch_, so
 * playbackPosition() and the callback share one time base.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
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
    // Zero or a negative size means the smallest buffer.
    if (!dev->openAt(bufferFrames > 0 ? bufferFrames : kSmallestBuffer, why)) {
        // Undoes the init above; the destructor sees no device here and so does not quit the
        // subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer keeps a raw pointer to this device, which is why the destructor takes the clock
    // back.
    dev->mixer_->setPlaybackClock([d = dev.get()] { return d->playbackPosition(); });
    return dev;
}

bool SdlAudioDevice::openAt(int frames, std::string& why) {
    // Asked for 300 frames, this tries 300, 600, 1200 and 2400; 4800 is past the largest.
    for (int size = std::clamp(frames, kSmallestBuffer, kLargestBuffer); size <= kLargestBuffer; size *= 2) {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = Mixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(size);
        want.callback = &SdlAudioDevice::callback;
        want.userdata = this;
        // Only the buffer size may change: SDL converts the rest, so the mixer sees its own format.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (id == 0) {
            why = std::string("SDL audio: ") + SDL_GetError();
            Log::info("audio: a buffer of " + std::to_string(size) + " frames refused (" + SDL_GetError() + ")");
            continue;
        }
        device_ = id;
        // SDL may grant another size than the one asked for, so latency and later growth go by the
        // granted one: 512 frames give a latency of 1024.
        bufferFrames_ = have.samples;
        // The device opens paused, so no callback runs while these are reset. Forgetting the last
        // callback keeps the pause of a reopening from counting as a starve.
        lastCallback_ = -1;
        starves_ = 0;
        clock_.setLatency(static_cast<double>(have.samples) * (1 + kQueuedBuffers));
        SDL_PauseAudioDevice(id, 0);
        Log::info("audio: SDL device " + std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) +
                  " frames a buffer (asked " + std::to_string(size) + ")");
        return true;
    }
    return false;
}

void SdlAudioDevice::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudioDevice::stop() {
    if (!device_) return;
    SDL_PauseAudioDevice(device_, 1);
    closing_ = std::thread([id = device_] { SDL_CloseAudioDevice(id); });
    // Cleared so that a second stop() returns early instead of assigning over a thread still to be
    // joined.
    device_ = 0;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Read before the join, after which the thread is no longer joinable.
    const bool opened = device_ || closing_.joinable();
    if (closing_.joinable()) closing_.join();
    close();
    if (opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_->setPlaybackClock(nullptr);
}

void SdlAudioDevice::frame(double) {
    if (starves_.load() < kStarvesToGrow || bufferFrames_ >= kLargestBuffer) return;
    const int next = bufferFrames_ * 2;
    Log::warning("audio: the device starved with " + std::to_string(bufferFrames_) + " frames a buffer; trying " +
                 std::to_string(next));
    // The clock keeps its count of what was mixed: a reopened device carries on from it.
    close();
    std::string why;
    if (!openAt(next, why)) Log::error("audio: the device could not be opened again: " + why);
}

double SdlAudioDevice::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

double SdlAudioDevice::playbackPosition() { return clock_.position(now()); }

void SdlAudioDevice::callback(void* self, uint8_t* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame is 8 bytes, so 4096 bytes are 512 frames.
    int frames = len / static_cast<int>(2 * sizeof(float));
    double at = dev->now();
    const double period = static_cast<double>(frames) / Mixer::kSampleRate;
    if (dev->lastCallback_ >= 0 && at - dev->lastCallback_ > kStarveGap * period) {
        // The window opens at the first starve after the old one ran out: starves at 10.0, 10.5,
        // 11.0 and 11.9 seconds make four, while one at 12.1 starts again from one.
        if (at - dev->starveWindowStart_ > kStarveWindow) {
            dev->starveWindowStart_ = at;
            dev->starves_ = 0;
        }
        ++dev->starves_;
    }
    dev->lastCallback_ = at;
    dev->mixer_->mix(reinterpret_cast<float*>(stream), frames);
    dev->clock_.onCallback(at, frames);
}

}  // namespace engine
