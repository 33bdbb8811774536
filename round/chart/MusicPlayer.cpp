/*
 * Loads a song's one or two tracks and plays them as a pair. LoadSongAudio starts a load for each
 * needed track; the callback built in LoadAudioClip sets the clip, then OnLoadSongComplete checks
 * whether the song is whole. Success and failure leave through the two signals. generation_ ties
 * this together: a callback or delayed completion carries the number it began with and does
 * nothing once that number has moved on. Play, Pause and ChangeTime include the vocal track only
 * when the current song has one.
 */
#include "round/chart/MusicPlayer.h"

#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "framework/toast/ToastManager.h"
#include "state/files/ImageDownloader.h"

// Both sources are created here on child objects, so a load requested before awake finds no source
// and ends in onLoadMusicError.
void MusicPlayer::awake() {
    auto makeSource = [this](const char* childName) {
        engine::GameObject* child = engine::GameObject::create(childName);
        child->transform()->setParent(transform(), false);
        auto* source = child->addComponent<engine::AudioSource>();
        source->setBus(engine::Mixer::Bus::Music);
        return engine::Ref<engine::AudioSource>(source);
    };
    mainSource = makeSource("mainSource");
    vocalSource = makeSource("vocalSource");
    engine::Log::info("Init audio source");
}

void MusicPlayer::onDestroy() { ++generation_; }

bool MusicPlayer::needsVocal() const { return hasSong_ && song.hasVocal; }

// For the name "abc", the data folder is asked for "/MusicData/abc.mp3" and the packaged assets
// for "MusicData/abc.mp3", as substr(1) drops the leading slash. The name is checked first, so
// neither place is searched with a name that fails.
std::optional<std::string> MusicPlayer::trackPath(const std::string& trackName, bool packagedOnly) {
    if (!engine::Paths::isSafeFileName(trackName + ".mp3")) {
        engine::Log::warning("MusicPlayer: track name \"" + trackName + "\" is not a plain file name");
        return std::nullopt;
    }
    const std::string relative = "/MusicData/" + trackName + ".mp3";
    if (!packagedOnly && ImageDownloader::isFileExist(relative)) {
        if (auto full = ImageDownloader::resolve(relative)) return full;
    }
    if (auto packaged = engine::Resources::current().find(relative.substr(1))) return packaged;
    engine::Log::warning("MusicPlayer: no track " + relative.substr(1) + " in the data folder or the packaged assets");
    return std::nullopt;
}

void MusicPlayer::LoadSongAudio(const Song& value) {
    loadCompleted = false;
    toldUnplayable_ = false;
    song = value;
    hasSong_ = true;
    const uint64_t generation = ++generation_;
    loadFrame_ = engine::Time::frameCount();
    // Clips of an earlier song must not stand in for a track of this one.
    for (auto* source : {mainSource.get(), vocalSource.get()})
        if (source) source->setClip(nullptr);

    LoadAudioClip(mainSource.get(), song.GetInstFileId());
    // A main track that fails at once raises onLoadMusicError inside the call above. If a handler
    // then loads another song or disposes the player, the numbers differ and this song's vocal
    // load is skipped.
    if (generation == generation_ && song.hasVocal) LoadAudioClip(vocalSource.get(), song.GetVoicesFileId());
}

void MusicPlayer::LoadAudioClip(engine::AudioSource* source, const std::string& trackName, bool packagedOnly) {
    const uint64_t generation = generation_;
    auto path = trackPath(trackName, packagedOnly);
    if (!path || !source) {
        if (!source) engine::Log::error("MusicPlayer: no audio source for track " + trackName);
        onLoadMusicError.raise();
        return;
    }
    engine::Log::info("load from directory :: path :: file://" + *path);

    engine::Ref<MusicPlayer> self(this);
    engine::Ref<engine::AudioSource> target(source);
    // A track in the data folder that will not decode still leaves the packaged one to play.
    std::optional<std::string> fallback;
    // Stays empty when the path in use is already the packaged file, so the same file is not tried
    // twice.
    if (!packagedOnly)
        if (auto packaged = engine::Resources::current().find(("MusicData/" + trackName + ".mp3")); packaged && *packaged != *path)
            fallback = packaged;
    const bool downloaded = !packagedOnly && ImageDownloader::isFileExist("/MusicData/" + trackName + ".mp3");
    auto done = [self, target, generation, trackName, fallback, downloaded](std::shared_ptr<engine::AudioClip> clip,
                                                                             const std::string& error) {
        MusicPlayer* player = self.get();
        // Destroyed, disposed or asked for another song since: the answer is stale.
        if (!player || player->isDestroyRequested() || generation != player->generation_) return;
        if (!player->gameObject() || player->gameObject()->isDestroyRequested()) return;
        engine::AudioSource* into = target.get();
        // Written as a negated "greater than", the length test also rejects NaN, which "<= 0"
        // would let through.
        if (!clip || !(clip->length() > 0) || !into) {
            const std::string why = error.empty() ? std::string(clip ? "no samples" : "no source") : error;
            if (fallback && into) {
                engine::Log::warning("MusicPlayer: track " + trackName + " from the data folder did not load (" + why +
                                     "); playing the packaged one");
                player->tellUnplayableDownload(kDownloadFallbackToast);
                // The retry sets packagedOnly, which leaves its own fallback empty: a second
                // failure ends in the error signal instead of another retry. It runs under the
                // same generation as the first attempt.
                player->LoadAudioClip(into, trackName, true);
                return;
            }
            engine::Log::warning("MusicPlayer: track " + trackName + " did not load (" + why + ")");
            if (downloaded) player->tellUnplayableDownload(kDownloadUnplayableToast);
            player->onLoadMusicError.raise();
            return;
        }
        into->setClip(std::move(clip));
        player->OnLoadSongComplete();
    };
    if (clipLoader) {
        clipLoader(*path, std::move(done));
    } else if (auto* loader = engine::AudioLoader::current()) {
        loader->loadStreamed(*path, std::move(done), trackName);
    } else {
        engine::Log::error("MusicPlayer: no audio loader for track " + trackName);
        onLoadMusicError.raise();
    }
}

void MusicPlayer::tellUnplayableDownload(const char* text) {
    // One notice a song, though both of its tracks may fail.
    if (toldUnplayable_) return;
    toldUnplayable_ = true;
    if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text);
}

// Runs after each clip that loads. With vocals, the first arrival finds the other clip missing and
// returns, and the second finds both; without vocals the main clip is enough. loadCompleted is set
// before the signal is raised, so a further call for the same song stops at the check.
void MusicPlayer::OnLoadSongComplete() {
    auto* main = mainSource.get();
    auto* vocal = vocalSource.get();
    const bool mainReady = main && main->clip();
    const bool vocalReady = vocal && vocal->clip();
    engine::Log::info(std::string("Load song complete ") + (mainReady ? " audio 1 " : " ") +
                      (vocalReady ? " audio 2" : ""));
    if (!hasSong_ || loadCompleted) return;
    const bool ready = song.hasVocal ? (mainReady && vocalReady) : mainReady;
    if (!ready) return;
    loadCompleted = true;
    // The round sets itself up after asking for the audio; an answer in that same frame would
    // start it before it is ready.
    if (engine::Time::frameCount() == loadFrame_)
        startRoutine(raiseCompletedNextFrame(generation_));
    else
        raiseCompleted(generation_);
}

// The number is compared again because the delayed path gets here a frame later: a Dispose or a
// new load in between cancels the signal.
void MusicPlayer::raiseCompleted(uint64_t generation) {
    if (generation != generation_ || isDestroyRequested()) return;
    onLoadMusicCompleted.raise();
}

// The number is passed in before the wait. Reading generation_ only afterwards would match every
// time and let a stale completion through.
engine::Routine MusicPlayer::raiseCompletedNextFrame(uint64_t generation) {
    engine::NextFrame wait;
    co_await wait;
    raiseCompleted(generation);
}

// With vocals, one mixer call starts both tracks, since separate play calls could let them begin
// apart.
void MusicPlayer::Play() {
    auto* main = mainSource.get();
    if (!main) return;
    auto* vocal = needsVocal() ? vocalSource.get() : nullptr;
    if (vocal)
        engine::Mixer::current()->playTogether({main, vocal});
    else
        main->play();
}

void MusicPlayer::Pause() {
    auto* main = mainSource.get();
    if (!main) return;
    auto* vocal = needsVocal() ? vocalSource.get() : nullptr;
    if (vocal)
        engine::Mixer::current()->pauseTogether({main, vocal});
    else
        main->pause();
}

void MusicPlayer::ChangeTime(float seconds) {
    auto* main = mainSource.get();
    if (!main) return;
    // NaN and infinity are refused before any source is touched, so playback stays where it was.
    if (!std::isfinite(seconds)) {
        engine::Log::warning("MusicPlayer: ignoring playback position " + std::to_string(seconds));
        return;
    }
    std::vector<engine::AudioSource*> sources{main};
    if (auto* vocal = needsVocal() ? vocalSource.get() : nullptr) sources.push_back(vocal);
    engine::Mixer::current()->setTimeTogether(sources, seconds);
}

// A result of 0 means the main track has no clip, as before its load finishes or after Dispose.
float MusicPlayer::GetLength() const {
    auto* main = mainSource.get();
    auto clip = main ? main->clip() : nullptr;
    return clip ? static_cast<float>(clip->length()) : 0.f;
}

float MusicPlayer::GetTime() const {
    auto* main = mainSource.get();
    return main ? static_cast<float>(main->time()) : 0.f;
}

void MusicPlayer::SetVolume(bool isVocal, float volume) {
    if (auto* source = (isVocal ? vocalSource : mainSource).get()) source->setVolume(volume);
}

// Both sources get the same speed, even for a song without vocals, since unequal speeds would pull
// the tracks apart.
void MusicPlayer::ChangePlaybackSpeed(float speed) {
    for (auto* source : {mainSource.get(), vocalSource.get()})
        if (source) source->setPitch(speed);
}

// song and hasSong_ are left as they are, so needsVocal still answers for the last song.
void MusicPlayer::Dispose() {
    if (!mainSource.get()) return;
    ++generation_;  // loads still running must not set clips again
    loadCompleted = false;
    for (auto* source : {mainSource.get(), vocalSource.get()}) {
        if (!source || !source->clip()) continue;
        source->stop();
        source->setClip(nullptr);  // the last reference frees the samples
    }
}
