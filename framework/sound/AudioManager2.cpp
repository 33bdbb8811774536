/*
 * Plays music on one source and effects and voices on two growing pools, with the volumes kept in
 * Prefs. A name goes through resolve to a file and through LoadClip to a clip, from the cache or a
 * decode; finishLoad then answers the waiting callers, which pass the clip to playOnPool or to
 * CrossFade. awake sets up bgmSource, which the music methods need. Because clips can arrive late,
 * bgmRequest_ tells a stale music request from the latest one, and lifetime() lets callbacks
 * notice that the manager is gone.
 */
#include "framework/sound/AudioManager2.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioLoader.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"

using engine::AudioSource;
using engine::Log;
using engine::Prefs;

namespace {

// A stored or asked-for volume: NaN falls back, the rest is held to [0, 1].
float saneVolume(float v, float fallback) {
    // Infinities take the fallback too and are not clamped: 1.7 becomes 1, but infinity becomes
    // the fallback.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, 0.f, 1.f);
}

float readVolume(const char* key, float def) {
    float v = Prefs::current().getFloat(key, def);
    return saneVolume(v, def);
}

// Asked-for volumes: a NaN keeps what is stored, with a line saying so.
bool acceptVolume(const char* what, float& v) {
    if (!std::isfinite(v)) {
        Log::warning(std::string("AudioManager2: ignored a non-finite ") + what + " volume");
        return false;
    }
    // v is the caller's own variable, so ChangeSFXVolume(1.5) goes on to store 1.
    v = std::clamp(v, 0.f, 1.f);
    return true;
}

// Music loops under the menus for as long as they are open: it streams from its file with two
// seconds decoded ahead, rather than held decoded whole. Effects and voices are short.
constexpr engine::ClipStream::Window kMusicWindow{2 * engine::AudioClip::kSampleRate,
                                                  engine::AudioClip::kSampleRate / 2};

}  // namespace

float AudioManager2::musicVolume() const { return readVolume(AudioPrefsKeys::MUSIC_VOLUME_KEY, DEFAULT_MUSIC_VALUE); }
void AudioManager2::setMusicVolume(float v) { Prefs::current().setFloat(AudioPrefsKeys::MUSIC_VOLUME_KEY, v); }
float AudioManager2::sfxVolume() const { return readVolume(AudioPrefsKeys::SFX_VOLUME_KEY, DEFAULT_VOLUME_VALUE); }
void AudioManager2::setSfxVolume(float v) { Prefs::current().setFloat(AudioPrefsKeys::SFX_VOLUME_KEY, v); }
float AudioManager2::voiceVolume() const { return readVolume(AudioPrefsKeys::VOICES_VOLUME_KEY, DEFAULT_VOLUME_VALUE); }
void AudioManager2::setVoiceVolume(float v) { Prefs::current().setFloat(AudioPrefsKeys::VOICES_VOLUME_KEY, v); }
// Stored as a float: only exactly 1 means loop, and a missing key counts as loop.
bool AudioManager2::bgmISLOOP() const { return Prefs::current().getFloat(AudioPrefsKeys::BGM_ISLOOP_KEY, 1.f) == 1.f; }
void AudioManager2::setBgmISLOOP(bool loop) { Prefs::current().setFloat(AudioPrefsKeys::BGM_ISLOOP_KEY, loop ? 1.f : 0.f); }
float AudioManager2::AllSoundValue() const { return Prefs::current().getFloat(AudioPrefsKeys::ALL_SOUND_KEY, 1.f); }
void AudioManager2::setAllSoundValue(float v) { Prefs::current().setFloat(AudioPrefsKeys::ALL_SOUND_KEY, v); }

void AudioManager2::awake() {
    if (!CheckInstance()) return;
    // An instance made on first use has no source of its own yet.
    bgmSource = getComponent<AudioSource>();
    if (!bgmSource) bgmSource = gameObject()->addComponent<AudioSource>();
    bgmSource->setBus(engine::Mixer::Bus::Music);
    // Each of these calls reads a volume and stores it back, so defaults for missing keys and
    // corrected values are in Prefs from here on.
    ChangeBGMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    ChangeVoiceVolume(voiceVolume());
    if (!Prefs::current().hasKey(AudioPrefsKeys::BGM_ISLOOP_KEY)) setBgmISLOOP(true);
    bgmSource->setLoop(bgmISLOOP());
}

void AudioManager2::onDestroy() {
    // Decodes still running answer into nothing.
    pending_.clear();
}

// ---- volumes -------------------------------------------------------------------------------

float AudioManager2::effectiveMusic() const { return muted_ ? 0.f : musicVolume() * musicVolumeScale; }
float AudioManager2::effectiveSfx() const { return muted_ ? 0.f : sfxVolume(); }
float AudioManager2::effectiveVoice() const { return muted_ ? 0.f : voiceVolume(); }

void AudioManager2::Mute(bool mute) {
    // Silences the sources only: the stored volumes stay for the unmute.
    muted_ = mute;
    if (bgmSource) bgmSource->setVolume(effectiveMusic());
    for (auto* s : audioSourcesSFX) s->setVolume(effectiveSfx());
    for (auto* s : audioSourcesVoices) s->setVolume(effectiveVoice());
}

// Unlike Mute, this overwrites the stored volume, so switching on brings back the default and not
// the earlier setting.
void AudioManager2::MusicOn(bool on) { ChangeBGMusicVolume(on ? DEFAULT_MUSIC_VALUE : 0.f); }
void AudioManager2::EffectOn(bool on) { ChangeSFXVolume(on ? DEFAULT_VOLUME_VALUE : 0.f); }

void AudioManager2::ChangeMasterVolume(float value) {
    ChangeBGMusicVolume(value);
    ChangeSFXVolume(value);
    ChangeVoiceVolume(value);
}

void AudioManager2::ChangeBGMusicVolume(float value) {
    if (!acceptVolume("music", value)) return;
    // Stored first, because effectiveMusic reads the stored value back.
    setMusicVolume(value);
    if (bgmSource) bgmSource->setVolume(effectiveMusic());
}

void AudioManager2::ChangeSFXVolume(float value) {
    if (!acceptVolume("effect", value)) return;
    setSfxVolume(value);
    for (auto* s : audioSourcesSFX) s->setVolume(effectiveSfx());
}

void AudioManager2::ChangeVoiceVolume(float value) {
    if (!acceptVolume("voice", value)) return;
    setVoiceVolume(value);
    for (auto* s : audioSourcesVoices) s->setVolume(effectiveVoice());
}

bool AudioManager2::IsMute() {
    return muted_ || (musicVolume() == 0.f && voiceVolume() == 0.f && sfxVolume() == 0.f);
}

// ---- clips ---------------------------------------------------------------------------------

std::string AudioManager2::channelFolder(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Background: return AudioPrefsKeys::MUSIC_FOLDER;
        case AudioChannel::SFX: return AudioPrefsKeys::SFX_FOLDER;
        case AudioChannel::Voice: return AudioPrefsKeys::VOICE_FOLDER;
    }
    return "";
}

std::string AudioManager2::resolve(AudioChannel channel, const std::string& name, const std::string& folder) const {
    if (name.empty()) return "";
    // A given folder replaces the channel's folder and is joined as it stands, so it has to end in
    // a slash: "ui/" and "tap" give "ui/tap".
    std::string path = (folder.empty() ? channelFolder(channel) : folder) + name;
    auto& res = engine::Resources::current();
    // A dot in the name counts as an extension: "track.01" is looked up as it is, while "track" is
    // tried with the four listed endings.
    auto file = std::filesystem::path(name).has_extension() ? res.find(path) : res.find(path, {".flac", ".wav", ".mp3", ".ogg"});
    return file ? *file : "";
}

AudioManager2::ClipPtr AudioManager2::CachedClip(AudioChannel channel, const std::string& name,
                                                 const std::string& folder) const {
    // Never starts a load. A name that does not resolve gives an empty key, which the cache does
    // not hold, so the answer is null.
    std::string file = resolve(channel, name, folder);
    auto it = cache_.find(file);
    return it == cache_.end() ? nullptr : it->second;
}

// ready runs before this returns when the clip is cached, the name does not resolve, the file
// failed before or there is no loader; otherwise it runs when the loader reports. Callers must
// cope with both, and with a null clip.
void AudioManager2::LoadClip(AudioChannel channel, const std::string& name, const std::string& folder,
                             ClipReady ready) {
    std::string file = resolve(channel, name, folder);
    if (file.empty() || broken_.count(file)) {
        ready(nullptr);
        return;
    }
    if (auto it = cache_.find(file); it != cache_.end()) {
        ready(it->second);
        return;
    }
    // The first request for a file starts the decode and later ones only queue: three quick calls
    // for one sound give one decode and three answers. The entry has to exist before decoding
    // starts, since finishLoad answers from it. The first request's channel also settles whether
    // the clip is streamed, because the cache is keyed by file alone.
    auto& waiting = pending_[file];
    waiting.push_back(std::move(ready));
    if (waiting.size() > 1) return;  // already decoding
    const bool music = channel == AudioChannel::Background;
    auto* loader = engine::AudioLoader::current();
    if (!loader) {
        auto r = music ? engine::AudioLoader::decodeStreamed(file, {}, {}, kMusicWindow)
                       : engine::AudioLoader::decode(file, {});
        finishLoad(file, r.clip, r.error);
        return;
    }
    std::weak_ptr<void> life = lifetime();
    auto done = [this, life, file](std::shared_ptr<engine::AudioClip> clip, const std::string& error) {
        // The manager may be gone by now, so none of its members is touched before this check.
        if (life.expired()) return;
        finishLoad(file, std::move(clip), error);
    };
    if (music)
        loader->loadStreamed(file, std::move(done), {}, kMusicWindow);
    else
        loader->load(file, std::move(done));
}

void AudioManager2::finishLoad(const std::string& file, ClipPtr clip, const std::string&) {
    auto it = pending_.find(file);
    if (it == pending_.end()) return;
    // The list is taken out and the result recorded before any callback runs, because a callback
    // may call LoadClip for the same file; it then finds the cached clip or the failure instead of
    // a half-finished entry.
    auto waiting = std::move(it->second);
    pending_.erase(it);
    if (clip) {
        cache_[file] = clip;
    } else {
        broken_.insert(file);  // the loader has logged the cause
    }
    for (auto& ready : waiting) ready(clip);
}

// Decodes on the calling thread, file after file, so a large folder holds the caller up.
// Subfolders are not entered, regular files are tried whatever their ending, and one that fails is
// left out of the result.
std::vector<AudioManager2::ClipPtr> AudioManager2::LoadAllClips(AudioChannel channel, const std::string& path) {
    std::vector<ClipPtr> out;
    std::string rel = channelFolder(channel) + path;
    while (!rel.empty() && rel.back() == '/') rel.pop_back();
    auto root = engine::Paths::resolveUnder(engine::Resources::current().root(), rel, "asset");
    std::error_code ec;
    if (!root || !std::filesystem::is_directory(*root, ec)) {
        Log::warning("AudioManager2: no clip folder " + rel);
        return out;
    }
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(*root, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        if (auto it = cache_.find(f); it != cache_.end()) {
            out.push_back(it->second);
            continue;
        }
        auto r = engine::AudioLoader::decode(f, {});
        if (!r.clip) continue;
        cache_[f] = r.clip;
        out.push_back(r.clip);
    }
    return out;
}

// ---- effects and voices --------------------------------------------------------------------

AudioSource* AudioManager2::freeSource(std::vector<AudioSource*>& pool, int limit, float volume) {
    // An idle source is reused first. The limit counts only when all are busy, and lowering it
    // later does not shrink a pool that is already larger.
    for (auto* s : pool)
        if (!s->isPlaying()) return s;
    if (!pool.empty() && static_cast<int>(pool.size()) >= limit) {
        // The oldest gives way, whatever it was playing.
        AudioSource* s = pool.front();
        s->stop();
        return s;
    }
    auto* s = gameObject()->addComponent<AudioSource>();
    s->setVolume(volume);
    pool.push_back(s);
    return s;
}

AudioSource* AudioManager2::GetAudioSourceSFX() { return freeSource(audioSourcesSFX, maxSfxSources, effectiveSfx()); }
AudioSource* AudioManager2::GetAudioSourceVoice() {
    return freeSource(audioSourcesVoices, maxVoiceSources, effectiveVoice());
}

void AudioManager2::SetAudioSourceSFXMax(int max) {
    if (max < 1) Log::warning("AudioManager2: effect pool limit " + std::to_string(max) + " raised to 1");
    maxSfxSources = std::max(1, max);
}

void AudioManager2::SetAudioSourceVoiceMax(int max) {
    if (max < 1) Log::warning("AudioManager2: voice pool limit " + std::to_string(max) + " raised to 1");
    maxVoiceSources = std::max(1, max);
}

void AudioManager2::playOnPool(AudioChannel channel, ClipPtr clip) {
    bool voice = channel == AudioChannel::Voice;
    AudioSource* s = voice ? GetAudioSourceVoice() : GetAudioSourceSFX();
    s->setVolume(voice ? effectiveVoice() : effectiveSfx());
    s->playOneShot(std::move(clip));
}

void AudioManager2::PlaySFX(const std::string& name, const std::string& folder) {
    std::weak_ptr<void> life = lifetime();
    LoadClip(AudioChannel::SFX, name, folder, [this, life](ClipPtr clip) {
        if (life.expired()) return;
        if (!clip) {
            Log::warning("Not found");
            return;
        }
        playOnPool(AudioChannel::SFX, std::move(clip));
    });
}

void AudioManager2::PlaySFX(ClipPtr clip, const std::string&) {
    if (!clip) {
        Log::warning("Not found");
        return;
    }
    playOnPool(AudioChannel::SFX, std::move(clip));
}

void AudioManager2::PlayVoiceClip(const std::string& name) {
    std::weak_ptr<void> life = lifetime();
    LoadClip(AudioChannel::Voice, name, "", [this, life](ClipPtr clip) {
        if (life.expired()) return;
        if (!clip) {
            Log::warning("Not found");
            return;
        }
        playOnPool(AudioChannel::Voice, std::move(clip));
    });
}

// ---- music ---------------------------------------------------------------------------------

void AudioManager2::stopFade() {
    // The volume stays wherever the fade had got to: CrossFade picks up from that level, while
    // PauseBGM and the direct path of PlayBGMusic set the full volume themselves.
    if (fadeRoutine_.running()) stopRoutine(fadeRoutine_);
    fadeRoutine_.reset();
}

void AudioManager2::setMusicClip(ClipPtr clip) {
    bgmSource->setClip(std::move(clip));
    // A range set for the old clip would otherwise carry over to the new one.
    bgmSource->setLoopRange(0, 0);
}

AudioManager2::ClipPtr AudioManager2::GetBgmClip() const { return bgmSource ? bgmSource->clip() : nullptr; }

void AudioManager2::StopBGM() {
    // Puts a PlayBGMusic whose clip is still decoding out of date, so its music does not start
    // after the stop.
    ++bgmRequest_;
    // A fade left running would put its clip back on after the stop.
    stopFade();
    // A LoopRange still waiting would later stop the source and empty it, whatever it was playing
    // by then.
    if (loopRoutine.running()) stopRoutine(loopRoutine);
    if (bgmSource) bgmSource->stop();
}

void AudioManager2::PauseBGM() {
    ++bgmRequest_;
    stopFade();
    if (!bgmSource) return;
    bgmSource->setVolume(effectiveMusic());
    bgmSource->pause();
}

void AudioManager2::PlayBGMusic(const std::string& name) {
    // Say request "a" takes number 5 and "b" takes 6. If b arrives first, starting it moves the
    // counter to 7, and a is dropped when it comes with 5.
    uint64_t request = ++bgmRequest_;
    std::weak_ptr<void> life = lifetime();
    LoadClip(AudioChannel::Background, name, "", [this, life, name, request](ClipPtr clip) {
        if (life.expired()) return;
        if (!clip) {
            Log::warning("Not found BGMusic: " + name);
            return;
        }
        if (request != bgmRequest_) return;  // a later music request came first
        PlayBGMusic(std::move(clip), true);
    });
}

void AudioManager2::PlayBGMusic(ClipPtr clip, bool fade) {
    ++bgmRequest_;
    if (!bgmSource) return;
    // A clip already playing with no fade running needs nothing. With a fade running it may be on
    // its way out, so the request goes on: CrossFade turns it back up, or the direct path below
    // sets full volume without restarting it.
    bool same = clip && bgmSource->clip() == clip && bgmSource->isPlaying();
    if (same && !fadeRoutine_.running()) return;
    // The latest request wins: a running fade gives way to this one.
    stopFade();
    if (fade) {
        fadeRoutine_ = startRoutine(CrossFade(std::move(clip)));
        return;
    }
    if (!same) {
        setMusicClip(clip);
        if (!clip) {
            bgmSource->stop();
            return;
        }
        bgmSource->play();
    }
    bgmSource->setVolume(effectiveMusic());
    bgmSource->setLoop(bgmISLOOP());
}

// t is the place on a ramp of d seconds, and t / d the share of full volume. A different clip
// first runs t down to 0, then swaps and runs it up to d; the clip already playing only runs up
// from its present level. With full volume 0.8 and the source at 0.4, level() is 0.5 and that
// first ramp starts halfway, taking half the time.
engine::Routine AudioManager2::CrossFade(ClipPtr clip) {
    AudioSource* src = bgmSource;
    const double d = FADE_SECONDS;
    // Starts from the level a replaced fade left, so the music never jumps.
    auto level = [&] {
        float full = effectiveMusic();
        return full > 0.f ? std::clamp(static_cast<double>(src->volume() / full), 0.0, 1.0) : 0.0;
    };
    bool same = clip && src->clip() == clip && src->isPlaying();
    double t = d;
    if (!same) {
        if (src->clip() && src->isPlaying()) {
            t = d * level();
            while (t > 0) {
                // effectiveMusic is read again on each frame, so a mute or volume change during
                // the fade takes hold.
                src->setVolume(static_cast<float>(effectiveMusic() * (t / d)));
                engine::NextFrame w;
                co_await w;
                t -= engine::Time::unscaledDeltaTime();
            }
        }
        setMusicClip(clip);
        if (!clip) {
            src->stop();
            co_return;
        }
        t = 0;
        if (!src->isPlaying()) src->play();
    } else {
        t = d * level();
    }
    while (t < d) {
        src->setVolume(static_cast<float>(effectiveMusic() * (t / d)));
        engine::NextFrame w;
        co_await w;
        t += engine::Time::unscaledDeltaTime();
    }
    // The last step usually carries t past d with the volume still just short of full, so the end
    // value is set outright.
    src->setVolume(effectiveMusic());
    src->setLoop(bgmISLOOP());
}

void AudioManager2::SetBGMLoop(bool loop) {
    setBgmISLOOP(loop);
    if (bgmSource) bgmSource->setLoop(loop);
}

void AudioManager2::SetBGMLoop(bool loop, float loopStart, float loopEnd) {
    // Checked first because comparisons with NaN are false and would let it through the tests
    // below.
    if (!std::isfinite(loopStart) || !std::isfinite(loopEnd)) {
        Log::error("Loop time must be bigger than 0");
        return;
    }
    bool restart = loopStart == 0.f && loopEnd == 0.f;  // (0, 0) means "from the top"
    if (!restart && loopStart >= loopEnd) {
        Log::error("Loop end time must be bigger than loop start time");
        return;
    }
    if (loopStart < 0 || loopEnd < 0) {
        Log::error("Loop time must be bigger than 0");
        return;
    }
    ClipPtr clip = GetBgmClip();
    if (clip && bgmSource->isPlaying() && (clip->length() < loopStart || clip->length() < loopEnd))
        Log::error("Loop time must be bigger than audio clip length");
    // An earlier one-pass wait would otherwise stop the music in the middle of the new range.
    if (loopRoutine.running()) stopRoutine(loopRoutine);
    loopRoutine = startRoutine(LoopRange(loop, loopStart, loopEnd));
}

engine::Routine AudioManager2::LoopRange(bool loop, float loopStart, float loopEnd) {
    AudioSource* src = bgmSource;
    if (!src || !src->isPlaying()) co_return;
    if (loopStart == 0.f && loopEnd == 0.f) {
        src->setLoopRange(0, 0);
        src->setTime(0);
        src->setLoop(bgmISLOOP());
        co_return;
    }
    setBgmISLOOP(loop);
    src->setTime(loopStart);
    if (loop) {
        // The mixer repeats the range on the sample, with no drift against the frame clock.
        src->setLoopRange(loopStart, loopEnd);
        src->setLoop(true);
        co_return;
    }
    src->setLoop(false);
    // A single pass: (10, 25) jumps to 10 s, waits 15 s, then stops and empties the source, so
    // GetBgmClip returns null afterwards.
    engine::WaitForSeconds w{static_cast<double>(loopEnd - loopStart)};
    co_await w;
    src->stop();
    src->setClip(nullptr);
}
