/*
 * An abstract interface that lets callers play, stop and scale sound without including the
 * concrete manager's header; AudioManager2 implements it. Clips are asked for by name here, while
 * the overloads that take a decoded clip exist only on the concrete class.
 */
#pragma once
#include <string>

namespace engine {
// Only pointers to it appear below, so a declaration is enough.
class AudioSource;
}

// What screens and the round ask of the sound manager.
class IAudioManager {
public:
    // Lets an implementation be deleted through a pointer to this interface.
    virtual ~IAudioManager() = default;

    virtual void StopBGM() = 0;
    virtual void PauseBGM() = 0;
    virtual void Mute(bool mute) = 0;
    virtual void MusicOn(bool on) = 0;
    virtual void EffectOn(bool on) = 0;
    virtual void PlaySFX(const std::string& name, const std::string& folder) = 0;
    virtual void PlayBGMusic(const std::string& name) = 0;
    virtual void SetBGMLoop(bool loop) = 0;
    virtual void SetAudioSourceSFXMax(int max) = 0;
    virtual void SetAudioSourceVoiceMax(int max) = 0;
    virtual void PlayVoiceClip(const std::string& name) = 0;
    virtual void ChangeMasterVolume(float value) = 0;
    virtual void ChangeBGMusicVolume(float value) = 0;
    virtual void ChangeSFXVolume(float value) = 0;
    virtual void ChangeVoiceVolume(float value) = 0;
    virtual bool IsMute() = 0;
    virtual engine::AudioSource* GetAudioSourceVoice() = 0;
    virtual engine::AudioSource* GetAudioSourceSFX() = 0;
};
