#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/base/SingletonBehaviour.h"
#include "framework/sound/AudioChannel.h"
#include "framework/sound/AudioPrefsKeys.h"
#include "framework/sound/IAudioManager.h"

// The game's sound manager: one music source, pooled effect and voice sources, packaged clips
// under "Audio/" and the three volumes in the preferences store.
//
// Clips decode off the main thread the first time they are asked for and stay cached; a play
// asked for before its clip is ready happens when it arrives (one frame or so later).
class AudioManager2 : public SingletonBehaviour<AudioManager2>, public IAudioManager {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;
    using ClipReady = std::function<void(ClipPtr)>;

    static constexpr float DEFAULT_VOLUME_VALUE = 0.5f;
    static constexpr float DEFAULT_MUSIC_VALUE = 0.3f;
    // Length of each half of the music cross-fade, in unscaled seconds.
    static constexpr double FADE_SECONDS = 0.3;

    engine::AudioSource* bgmSource = nullptr;
    std::vector<engine::AudioSource*> audioSourcesSFX;
    std::vector<engine::AudioSource*> audioSourcesVoices;
    float musicVolumeScale = 1.f;
    engine::RoutineHandle loopRoutine;
    int maxSfxSources = 6;
    int maxVoiceSources = 6;

    // Stored settings; every setter writes the store at once.
    float musicVolume() const;
    void setMusicVolume(float v);
    float sfxVolume() const;
    void setSfxVolume(float v);
    float voiceVolume() const;
    void setVoiceVolume(float v);
    bool bgmISLOOP() const;
    void setBgmISLOOP(bool loop);
    float AllSoundValue() const;
    void setAllSoundValue(float v);

    // IAudioManager
    void StopBGM() override;
    void PauseBGM() override;
    void Mute(bool mute) override;
    void MusicOn(bool on) override;
    void EffectOn(bool on) override;
    void PlaySFX(const std::string& name, const std::string& folder) override;
    void PlayBGMusic(const std::string& name) override;
    void SetBGMLoop(bool loop) override;
    void SetAudioSourceSFXMax(int max) override;
    void SetAudioSourceVoiceMax(int max) override;
    void PlayVoiceClip(const std::string& name) override;
    void ChangeMasterVolume(float value) override;
    void ChangeBGMusicVolume(float value) override;
    void ChangeSFXVolume(float value) override;
    void ChangeVoiceVolume(float value) override;
    bool IsMute() override;
    engine::AudioSource* GetAudioSourceVoice() override;
    engine::AudioSource* GetAudioSourceSFX() override;

    void PlaySFX(ClipPtr clip, const std::string& folder = "");
    void PlayBGMusic(ClipPtr clip, bool fade);
    void SetBGMLoop(bool loop, float loopStart, float loopEnd);
    ClipPtr GetBgmClip() const;
    // Decodes on the calling thread; no game path uses it.
    std::vector<ClipPtr> LoadAllClips(AudioChannel channel, const std::string& path);

    // Calls `ready` with the clip (at once when cached, else once decoded) or with null when it
    // is missing or broken. `ready` is dropped if the manager goes first.
    void LoadClip(AudioChannel channel, const std::string& name, const std::string& folder, ClipReady ready);
    // The cached clip, if it has been decoded already.
    ClipPtr CachedClip(AudioChannel channel, const std::string& name, const std::string& folder = "") const;
    // Decoding still under way.
    int PendingLoads() const { return static_cast<int>(pending_.size()); }
    bool IsFading() const { return fadeRoutine_.running(); }

protected:
    void awake() override;
    void onDestroy() override;

private:
    static std::string channelFolder(AudioChannel channel);
    std::string resolve(AudioChannel channel, const std::string& name, const std::string& folder) const;
    void finishLoad(const std::string& file, ClipPtr clip, const std::string& error);

    float effectiveMusic() const;
    float effectiveSfx() const;
    float effectiveVoice() const;
    engine::AudioSource* freeSource(std::vector<engine::AudioSource*>& pool, int limit, float volume);
    void playOnPool(AudioChannel channel, ClipPtr clip);
    void setMusicClip(ClipPtr clip);
    void stopFade();

    engine::Routine CrossFade(ClipPtr clip);
    engine::Routine LoopRange(bool loop, float loopStart, float loopEnd);

    bool muted_ = false;
    engine::RoutineHandle fadeRoutine_;
    // Raised by every music request, so a clip still decoding for an older one is not played.
    uint64_t bgmRequest_ = 0;
    std::map<std::string, ClipPtr> cache_;
    std::set<std::string> broken_;
    std::map<std::string, std::vector<ClipReady>> pending_;
};
