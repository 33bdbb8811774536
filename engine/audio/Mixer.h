#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// Sums the playing voices into float stereo at 48 kHz. Every voice operation takes the mixer's
// lock, so a group operation lands between two mix calls and its voices share a start sample.
class Mixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    using VoiceId = uint32_t;
    enum class State { Stopped, Scheduled, Playing, Paused };
    // Each voice is heard through one bus, so the player's music and sound settings each turn
    // one whole kind of sound down, whatever its source set as its own volume.
    enum class Bus : uint8_t { Effects = 0, Music = 1 };
    static constexpr int kBuses = 2;

    // The running App's mixer; installs the headless one when none was installed.
    static Mixer* current();

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Overwrites `frames` interleaved stereo frames and advances the clock by as many.
    void mix(float* out, int frames);
    // Frames mixed so far.
    int64_t clock() const;
    // The frame the listener hears now, as the device reports it (the mix clock when no device
    // says otherwise). Never past clock().
    double playbackClock() const;
    void setPlaybackClock(std::function<double()> heard);

    void setMasterVolume(float volume);
    float masterVolume() const;
    // Held to [0, 1]; a NaN keeps the old value.
    void setBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const;

    VoiceId addVoice();
    void removeVoice(VoiceId id);
    size_t voiceCount() const;

    void setClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip(VoiceId id) const;
    void play(VoiceId id);
    // Starts at an absolute mixer frame (the next mix when that frame has passed).
    void playScheduled(VoiceId id, int64_t mixerFrame);
    void pause(VoiceId id);
    void unPause(VoiceId id);
    void stop(VoiceId id);
    void playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume);

    // Group forms: one lock, one start frame for all.
    void playTogether(std::initializer_list<AudioSource*> sources);
    void playTogether(const std::vector<AudioSource*>& sources);
    void pauseTogether(const std::vector<AudioSource*>& sources);
    void unPauseTogether(const std::vector<AudioSource*>& sources);
    void stopTogether(const std::vector<AudioSource*>& sources);
    void setTimeTogether(const std::vector<AudioSource*>& sources, double seconds);

    State state(VoiceId id) const;
    bool isPlaying(VoiceId id) const;
    // Position in clip frames; while playing it is the heard one (device latency removed).
    double position(VoiceId id) const;
    void setPosition(VoiceId id, double frames);

    void setVolume(VoiceId id, float v);
    float volume(VoiceId id) const;
    void setPitch(VoiceId id, float p);
    float pitch(VoiceId id) const;
    void setMute(VoiceId id, bool m);
    bool mute(VoiceId id) const;
    void setLoop(VoiceId id, bool loop);
    bool loop(VoiceId id) const;
    // New voices are effects.
    void setBus(VoiceId id, Bus bus);
    Bus bus(VoiceId id) const;
    // Loop only [start, end) in clip frames; end <= start means the whole clip.
    void setLoopRange(VoiceId id, int64_t start, int64_t end);

private:
    struct Shot {
        std::shared_ptr<const AudioClip> clip;
        int64_t pos = 0;
        float volume = 1.f;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.f;
        float pitch = 1.f;
        bool mute = false;
        bool loop = false;
        Bus bus = Bus::Effects;
        int64_t loopStart = 0;
        int64_t loopEnd = 0;
        State state = State::Stopped;
        double pos = 0;
        int64_t startAt = 0;
        int64_t anchorClock = 0;  // mixer frame from which pos last ran unbroken
        std::vector<Shot> shots;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void playLocked(Voice& v, int64_t at);
    void pauseLocked(Voice& v);
    void unPauseLocked(Voice& v);
    void stopLocked(Voice& v);
    void setPositionLocked(Voice& v, double frames);
    double heardLocked(const Voice& v, double heardClock) const;
    void mixVoice(Voice& v, float* out, int begin, int frames, float master);
    static void mixShot(Shot& s, float* out, int frames, float gain);

    double heardClock() const;

    mutable std::mutex mutex_;
    mutable std::mutex hookMutex_;  // guards heard_, taken before mutex_, never inside it
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    int64_t clock_ = 0;
    float master_ = 1.f;
    float busVolume_[kBuses] = {1.f, 1.f};
    std::function<double()> heard_;
    std::vector<int16_t> streamed_;  // a streamed voice's frames for the mix call, under mutex_
};

}  // namespace engine
