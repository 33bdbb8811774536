/*
 * Drives one mixer voice on behalf of a component: the constructor takes the voice from the
 * current mixer, and playback calls and settings are passed on under its id. The state lives in
 * the mixer, so getters read it back rather than keep copies. Calls go through mixer(), which is
 * null without a voice; getters then return fixed defaults and setters change nothing. The voice
 * is given back in onDestroy() or, failing that, in the destructor.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource() {
    mixer_ = Mixer::current();
    if (mixer_) voice_ = mixer_->addVoice();
}

AudioSource::~AudioSource() {
    // Only while the mixer that made the voice is still the App's.
    App* app = App::current();
    // mixer_ is a raw pointer that doesn't keep the mixer alive, so it is compared with the App's
    // service before it is used.
    if (mixer_ && voice_ && app && app->service<Mixer>() == mixer_) mixer_->removeVoice(voice_);
}

Mixer* AudioSource::mixer() const { return voice_ ? mixer_ : nullptr; }

std::shared_ptr<const AudioClip> AudioSource::clip() const { return mixer() ? mixer_->clip(voice_) : nullptr; }

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (mixer()) mixer_->setClip(voice_, std::move(clip));
}

void AudioSource::play() {
    if (!mixer()) return;
    if (!mixer_->clip(voice_)) {
        Log::warning("AudioSource " + name() + ": play without a clip");
        return;
    }
    mixer_->play(voice_);
}

void AudioSource::playScheduled(int64_t mixerFrame) {
    if (mixer()) mixer_->playScheduled(voice_, mixerFrame);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::warning("AudioSource " + name() + ": one-shot without a clip");
        return;
    }
    if (mixer()) mixer_->playOneShot(voice_, std::move(clip), volumeScale);
}

void AudioSource::pause() {
    if (mixer()) mixer_->pause(voice_);
}

void AudioSource::unPause() {
    if (mixer()) mixer_->unPause(voice_);
}

void AudioSource::stop() {
    if (mixer()) mixer_->stop(voice_);
}

bool AudioSource::isPlaying() const { return mixer() && mixer_->isPlaying(voice_); }
bool AudioSource::isPaused() const { return mixer() && mixer_->state(voice_) == Mixer::State::Paused; }

float AudioSource::volume() const { return mixer() ? mixer_->volume(voice_) : 0.f; }
void AudioSource::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::warning("AudioSource " + name() + ": volume is not a number, kept");
        return;
    }
    if (mixer()) mixer_->setVolume(voice_, volume);
}

float AudioSource::pitch() const { return mixer() ? mixer_->pitch(voice_) : 1.f; }
void AudioSource::setPitch(float pitch) {
    // NaN compares false with everything, so the <= test alone would let it through.
    if (!std::isfinite(pitch) || pitch <= 0.f) {
        Log::warning("AudioSource " + name() + ": pitch must be above 0, kept");
        return;
    }
    if (mixer()) mixer_->setPitch(voice_, pitch);
}

bool AudioSource::mute() const { return mixer() && mixer_->mute(voice_); }
void AudioSource::setMute(bool mute) {
    if (mixer()) mixer_->setMute(voice_, mute);
}

bool AudioSource::loop() const { return mixer() && mixer_->loop(voice_); }
void AudioSource::setLoop(bool loop) {
    if (mixer()) mixer_->setLoop(voice_, loop);
}

Mixer::Bus AudioSource::bus() const { return mixer() ? mixer_->bus(voice_) : Mixer::Bus::Effects; }
void AudioSource::setBus(Mixer::Bus bus) {
    if (mixer()) mixer_->setBus(voice_, bus);
}

void AudioSource::setLoopRange(double startSeconds, double endSeconds) {
    if (!mixer()) return;
    // One bad bound resets both, so a valid start is never paired with a made-up end. It also
    // keeps llround away from NaN and infinity, for which its result is unspecified.
    if (!std::isfinite(startSeconds) || !std::isfinite(endSeconds)) startSeconds = endSeconds = 0;
    mixer_->setLoopRange(voice_, std::llround(startSeconds * Mixer::kSampleRate),
                         std::llround(endSeconds * Mixer::kSampleRate));
}

double AudioSource::time() const { return mixer() ? mixer_->position(voice_) / Mixer::kSampleRate : 0.0; }

void AudioSource::setTime(double seconds) {
    // Unlike volume and pitch, which keep their old value on bad input, a bad time rewinds to 0.
    if (!std::isfinite(seconds)) {
        Log::warning("AudioSource " + name() + ": time is not a number, set to 0");
        seconds = 0;
    }
    if (mixer()) mixer_->setPosition(voice_, seconds * Mixer::kSampleRate);
}

int64_t AudioSource::timeSamples() const {
    // The mixer's position can lie between two frames; floor gives the frame already reached, so
    // 100.75 reads as 100, while time() keeps the fraction.
    return mixer() ? static_cast<int64_t>(std::floor(mixer_->position(voice_))) : 0;
}

void AudioSource::setTimeSamples(int64_t frames) {
    if (mixer()) mixer_->setPosition(voice_, static_cast<double>(frames));
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (mixer()) mixer_->removeVoice(voice_);
    // With the id at 0, mixer() returns null, so later calls fall back to their defaults and the
    // destructor doesn't remove the voice a second time.
    voice_ = 0;
}

}  // namespace engine
