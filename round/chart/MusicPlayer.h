#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "state/catalogue/Song.h"

using LoadMusicHandler = std::function<void()>;

// Plays one song as two sample-aligned tracks: the instrumental on `mainSource` (the round's audio
// clock) and, for songs with vocals, the voices on `vocalSource`. Each track is read from the data
// folder's downloaded copy when there is one, else from the packaged "MusicData/".
//
// A track that cannot be found, decoded, or has no samples raises `onLoadMusicError` and sets no
// clip, so a broken song never completes. A downloaded track that will not load gives way to the
// packaged one and the player is told on screen. Completion comes once, after the last needed track, and
// never in the same frame as LoadSongAudio.
class MusicPlayer : public engine::Component {
public:
    using ClipLoader = std::function<void(const std::string& path, engine::AudioLoader::Done done)>;

    engine::Ref<engine::AudioSource> mainSource;
    engine::Ref<engine::AudioSource> vocalSource;
    engine::Signal<> onLoadMusicCompleted;
    engine::Signal<> onLoadMusicError;
    Song song;
    bool loadCompleted = false;

    // Decodes through the App's AudioLoader when empty; a cache (or a test) may answer at once.
    ClipLoader clipLoader;

    // Told to the player (a toast) when a downloaded track will not play, once a song.
    static constexpr const char* kDownloadFallbackToast = "Bài tải về bị lỗi, phát bản có sẵn";
    static constexpr const char* kDownloadUnplayableToast = "Bài tải về bị lỗi, không phát được";

    void LoadSongAudio(const Song& song);
    void Play();
    void Pause();
    void ChangeTime(float seconds);
    float GetLength() const;
    float GetTime() const;
    void SetVolume(bool isVocal, float volume);
    void ChangePlaybackSpeed(float speed);
    void Dispose();

    // The file a track is read from: the data folder's "/MusicData/<name>.mp3" when it exists, else
    // the packaged one. None (logged) when the name is not a plain file name or neither file exists.
    // With `packagedOnly`, the packaged one alone (the fallback when the data folder's will not load).
    static std::optional<std::string> trackPath(const std::string& trackName, bool packagedOnly = false);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void LoadAudioClip(engine::AudioSource* source, const std::string& trackName, bool packagedOnly = false);
    void OnLoadSongComplete();
    void raiseCompleted(uint64_t generation);
    engine::Routine raiseCompletedNextFrame(uint64_t generation);
    bool needsVocal() const;
    void tellUnplayableDownload(const char* text);

    bool hasSong_ = false;
    bool toldUnplayable_ = false;
    uint64_t generation_ = 0;  // bumped by every load, Dispose and destroy: older answers are dropped
    uint64_t loadFrame_ = 0;
};
