#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/world/Component.h"

namespace engine {

// A voice of the mixer on a GameObject. Positions come from the mixer's sample clock, so two
// sources moved in one group call stay sample-aligned.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip() const;
    // Setting a clip stops the source and rewinds it.
    void setClip(std::shared_ptr<const AudioClip> clip);

    // From the current position; restarts when already playing; resumes when paused.
    void play();
    void playScheduled(int64_t mixerFrame);
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    void pause();
    void unPause();
    void stop();

    bool isPlaying() const;
    bool isPaused() const;

    float volume() const;
    void setVolume(float volume);
    float pitch() const;
    void setPitch(float pitch);
    bool mute() const;
    void setMute(bool mute);
    bool loop() const;
    void setLoop(bool loop);
    void setLoopRange(double startSeconds, double endSeconds);
    // Which of the mixer's buses it is heard through (effects until set).
    Mixer::Bus bus() const;
    void setBus(Mixer::Bus bus);

    // Seconds and frames into the clip, as heard; setters clamp to the clip.
    double time() const;
    void setTime(double seconds);
    int64_t timeSamples() const;
    void setTimeSamples(int64_t frames);

    Mixer::VoiceId voice() const { return voice_; }

protected:
    void onDisable() override;
    void onDestroy() override;

private:
    Mixer* mixer() const;

    mutable Mixer* mixer_ = nullptr;
    Mixer::VoiceId voice_ = 0;
};

}  // namespace engine
