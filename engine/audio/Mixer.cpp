/*
 * Sums the running voices and their one-shots into stereo floats, and keeps the frame clock that
 * scheduled starts and positions are measured on. Control calls change a Voice under mutex_,
 * through helpers ending in Locked that expect it held; mix() takes the same lock, moves the
 * positions on and advances clock_ last. Positions handed out are corrected for device latency:
 * heardClock() asks the device's hook, and heardLocked() steps back from what was mixed. The hook
 * has to be asked before mutex_ is taken, because it may call clock(). Calls that name an unknown
 * voice change nothing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipStream.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Brings 16-bit samples into [-1, 1): 16384 becomes 0.5 and -32768 becomes -1.
constexpr float kToFloat = 1.f / 32768.f;
}

// Returns null when no App is running. Otherwise a first call without a mixer installs the default
// audio setup and looks the service up again.
Mixer* Mixer::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* m = app->service<Mixer>()) return m;
    Log::info("audio: no device installed, using the headless mixer");
    installAudio(*app, AudioConfig{});
    return app->service<Mixer>();
}

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

int64_t Mixer::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

// NaN stands for "no device reports a position"; callers then fall back on clock_. hookMutex_
// stays held while the hook runs, so setPlaybackClock() cannot return while the old hook is still
// in use, which lets a device clear its hook before it goes away.
double Mixer::heardClock() const {
    std::lock_guard lock(hookMutex_);
    return heard_ ? heard_() : std::numeric_limits<double>::quiet_NaN();
}

// A device may estimate a frame beyond what was mixed, or one below zero just after starting, so
// the answer is held to [0, clock_].
double Mixer::playbackClock() const {
    double h = heardClock();
    std::lock_guard lock(mutex_);
    double c = std::isnan(h) ? static_cast<double>(clock_) : h;
    return std::clamp(c, 0.0, static_cast<double>(clock_));
}

void Mixer::setPlaybackClock(std::function<double()> heard) {
    std::lock_guard lock(hookMutex_);
    heard_ = std::move(heard);
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // The finite check has to come first: std::clamp passes a NaN through, and it would then
    // spread to every sample mixed. An infinite volume is ignored too, not taken as 1.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : master_;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::setBusVolume(Bus bus, float volume) {
    std::lock_guard lock(mutex_);
    float& v = busVolume_[static_cast<int>(bus)];
    v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : v;
}

float Mixer::busVolume(Bus bus) const {
    std::lock_guard lock(mutex_);
    return busVolume_[static_cast<int>(bus)];
}

// Ids count up from 1 and are not handed out again on removal, so a stale id finds nothing instead
// of somebody else's voice.
Mixer::VoiceId Mixer::addVoice() {
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void Mixer::removeVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// Call with mutex_ held, and drop the pointer before releasing it: removeVoice() on another thread
// may erase the entry.
Mixer::Voice* Mixer::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// Stopping first matters because pos counts frames of the old clip. Pending one-shots are dropped
// as well, and the voice needs a new play() to be heard.
void Mixer::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        stopLocked(*v);
        v->clip = std::move(clip);
    }
}

std::shared_ptr<const AudioClip> Mixer::clip(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->clip : nullptr;
}

void Mixer::playLocked(Voice& v, int64_t at) {
    if (!v.clip || v.clip->samples() == 0) return;
    // Playing again restarts; a paused or stopped voice starts where its position stands.
    if (v.state == State::Playing || v.state == State::Scheduled) v.pos = 0;
    // A start frame already passed becomes the current clock, so the voice is Playing at once.
    // With clock_ at 1000, asking for 1100 leaves it Scheduled, while asking for 900 starts it at
    // 1000.
    v.startAt = std::max(at, clock_);
    v.state = v.startAt > clock_ ? State::Scheduled : State::Playing;
    v.anchorClock = v.startAt;
}

// Keeps pos for unPauseLocked() to go on from, but one-shots are cleared and do not come back.
void Mixer::pauseLocked(Voice& v) {
    if (v.state == State::Playing || v.state == State::Scheduled) v.state = State::Paused;
    v.shots.clear();
}

void Mixer::unPauseLocked(Voice& v) {
    if (v.state != State::Paused) return;
    v.state = State::Playing;
    // The latency correction counts frames mixed since the anchor, so the anchor moves to now;
    // otherwise the silent time spent paused would count as played.
    v.anchorClock = clock_;
}

void Mixer::stopLocked(Voice& v) {
    v.state = State::Stopped;
    v.pos = 0;
    v.shots.clear();
}

// Seeks within the clip without changing the state. A target past the end lands on the last frame
// (60000 in a clip of 48000 gives 47999) and a NaN or infinite one goes to the start. Without a
// clip there is no range to clamp to, so nothing happens.
void Mixer::setPositionLocked(Voice& v, double frames) {
    if (!v.clip) return;
    double last = static_cast<double>(std::max<int64_t>(0, v.clip->samples() - 1));
    if (!std::isfinite(frames)) frames = 0;
    v.pos = std::clamp(frames, 0.0, last);
    // For a scheduled voice the anchor stays at its start frame, as nothing of it is mixed before
    // that.
    v.anchorClock = std::max(clock_, v.state == State::Scheduled ? v.startAt : clock_);
}

void Mixer::play(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) playLocked(*v, clock_);
}

void Mixer::playScheduled(VoiceId id, int64_t mixerFrame) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) playLocked(*v, mixerFrame);
}

void Mixer::pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) pauseLocked(*v);
}

void Mixer::unPause(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) unPauseLocked(*v);
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) stopLocked(*v);
}

// Adds a sound on top of the voice's own clip, whatever state the voice is in; calling again
// overlaps the earlier ones. The shot begins with the next mix() call and holds its clip alive
// until it ends.
void Mixer::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->samples() == 0) return;
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id))
        v->shots.push_back({std::move(clip), 0, std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f});
}

void Mixer::playTogether(std::initializer_list<AudioSource*> sources) {
    playTogether(std::vector<AudioSource*>(sources));
}

// The lock is held across the whole loop, so mix() cannot run between two voices and clock_ is the
// same for all. Null sources are skipped.
void Mixer::playTogether(const std::vector<AudioSource*>& sources) {
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (Voice* v = s ? find(s->voice()) : nullptr) playLocked(*v, clock_);
}

void Mixer::pauseTogether(const std::vector<AudioSource*>& sources) {
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (Voice* v = s ? find(s->voice()) : nullptr) pauseLocked(*v);
}

void Mixer::unPauseTogether(const std::vector<AudioSource*>& sources) {
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (Voice* v = s ? find(s->voice()) : nullptr) unPauseLocked(*v);
}

void Mixer::stopTogether(const std::vector<AudioSource*>& sources) {
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (Voice* v = s ? find(s->voice()) : nullptr) stopLocked(*v);
}

void Mixer::setTimeTogether(const std::vector<AudioSource*>& sources, double seconds) {
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (Voice* v = s ? find(s->voice()) : nullptr) setPositionLocked(*v, seconds * kSampleRate);
}

Mixer::State Mixer::state(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->state : State::Stopped;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    // A scheduled voice counts as playing before it sounds, and so does a stopped one whose
    // one-shots are still running.
    return v && (v->state == State::Playing || v->state == State::Scheduled || !v->shots.empty());
}

double Mixer::heardLocked(const Voice& v, double heardClock) const {
    if (v.state != State::Playing) return v.pos;
    // The mix runs ahead of the speaker by the device's latency: step back by what was mixed
    // since the anchor but not heard yet, never before the anchor.
    double mixed = static_cast<double>(clock_ - v.anchorClock);
    double heard = std::max(0.0, heardClock - static_cast<double>(v.anchorClock));
    if (heard >= mixed) return v.pos;
    double p = v.pos - (mixed - heard) * v.pitch;
    if (p < 0 || (v.loop && p < v.loopStart)) {
        int64_t end = v.loopEnd > v.loopStart ? v.loopEnd : v.clip->samples();
        p += static_cast<double>(end - v.loopStart);
    }
    return std::max(0.0, p);
}

double Mixer::position(VoiceId id) const {
    // Asked outside the mixer's lock: the device's clock may read the mixer itself.
    double h = heardClock();
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    if (!v) return 0;
    double c = std::isnan(h) ? static_cast<double>(clock_) : std::min(h, static_cast<double>(clock_));
    return heardLocked(*v, c);
}

void Mixer::setPosition(VoiceId id, double frames) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) setPositionLocked(*v, frames);
}

void Mixer::setVolume(VoiceId id, float x) {
    std::lock_guard lock(mutex_);
    if (!std::isfinite(x)) return;
    if (Voice* v = find(id)) v->volume = std::clamp(x, 0.f, 1.f);
}

float Mixer::volume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->volume : 0.f;
}

void Mixer::setPitch(VoiceId id, float p) {
    std::lock_guard lock(mutex_);
    // A zero or backward rate would read before the clip.
    if (!std::isfinite(p) || p <= 0.f) return;
    if (Voice* v = find(id)) {
        // heardLocked() steps back at a single pitch, so frames mixed at the old rate must not be
        // counted with the new one.
        v->anchorClock = clock_;
        v->pitch = std::min(p, 4.f);
    }
}

float Mixer::pitch(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->pitch : 1.f;
}

void Mixer::setMute(VoiceId id, bool m) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->mute = m;
}

bool Mixer::mute(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->mute;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::loop(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->loop;
}

void Mixer::setBus(VoiceId id, Bus bus) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->bus = bus;
}

Mixer::Bus Mixer::bus(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->bus : Bus::Effects;
}

// Needs the clip to be set already: with none the length is 0 and the range collapses to the
// whole-clip form. Both ends are clamped to the clip, so a range lying wholly past its end
// collapses too.
void Mixer::setLoopRange(VoiceId id, int64_t start, int64_t end) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    int64_t n = v->clip ? v->clip->samples() : 0;
    start = std::clamp<int64_t>(start, 0, n);
    end = std::clamp<int64_t>(end, 0, n);
    if (end <= start) start = end = 0;
    v->loopStart = start;
    v->loopEnd = end;
}

// Called by the device to fill one buffer. Voices are added onto cleared memory, so their order
// does not matter for who is heard.
void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        const float master = master_ * busVolume_[static_cast<int>(v.bus)];
        if (v.state == State::Scheduled && v.startAt < clock_ + frames) {
            // A voice can start inside the buffer, which makes scheduled starts exact to the
            // frame: with clock_ at 1000, startAt at 1100 and 256 frames, it begins at offset 100.
            int begin = static_cast<int>(std::max<int64_t>(0, v.startAt - clock_));
            v.state = State::Playing;
            mixVoice(v, out, begin, frames, master);
        } else if (v.state == State::Playing) {
            mixVoice(v, out, 0, frames, master);
        }
        if (!v.shots.empty()) {
            // One-shots follow the voice's mute, volume and bus but not its pitch. Muted ones
            // still advance, so they end on time.
            float gain = v.mute ? 0.f : v.volume * master;
            for (Shot& s : v.shots) mixShot(s, out, frames, gain * s.volume);
            std::erase_if(v.shots, [](const Shot& s) { return s.pos >= s.clip->samples(); });
        }
    }
    // Moved only after all voices are mixed, because the scheduling test above measures from the
    // buffer's first frame.
    clock_ += frames;
}

// Adds one voice to out[begin, frames) and advances pos, looping as often as needed. Runs under
// mutex_; the caller has made sure the voice is due.
void Mixer::mixVoice(Voice& v, float* out, int begin, int frames, float master) {
    const AudioClip& clip = *v.clip;
    ClipStream* const stream = clip.stream();
    const int16_t* d = clip.data();
    const int64_t n = clip.samples();
    const bool ranged = v.loop && v.loopEnd > v.loopStart;
    const int64_t start = ranged ? v.loopStart : 0;
    const int64_t end = ranged ? v.loopEnd : n;
    const auto wrap = [&] {
        // Keeps the overshoot, so a changed pitch does not drift at the seam: in a loop of [100,
        // 300) a pos of 305.5 goes to 105.5. The fmod also covers a pos several loops past the
        // end.
        v.pos = static_cast<double>(start) + std::fmod(v.pos - static_cast<double>(end), static_cast<double>(end - start));
    };
    int64_t base = 0;  // the clip frame d[0] holds
    if (stream) {
        // The frames this call can reach (a rate change reads one past each). A looping voice's
        // frames run on past the loop's end from its start, as they are heard: each wrap below
        // moves `base` back a loop, so d stays one straight run.
        if (v.loop && v.pos >= static_cast<double>(end)) wrap();
        base = static_cast<int64_t>(std::floor(v.pos));
        const double pitchUp = std::max(static_cast<double>(v.pitch), 0.0);
        // At pitch 1.5, 256 frames advance 384 and the read asks for 386: the extra two cover a
        // fractional start and the neighbour used in interpolation.
        const int64_t reach = static_cast<int64_t>(std::ceil(static_cast<double>(frames - begin) * pitchUp)) + 2;
        const int64_t count = std::max<int64_t>(0, v.loop ? reach : std::min(n - base, reach));
        streamed_.resize(2 * static_cast<size_t>(count));
        stream->read(base, count, streamed_.data(), v.loop ? ClipStream::Loop{start, end} : ClipStream::Loop{});
        d = streamed_.data();
    }
    // A muted voice keeps running so it stays in step with its partners.
    const float gain = (v.mute ? 0.f : v.volume * master) * kToFloat;
    const double pitch = v.pitch;
    int i = begin;
    while (i < frames) {
        // A clip that ends exactly with the buffer is still Playing afterwards; the next mix()
        // comes through here and stops it.
        if (v.pos >= static_cast<double>(end)) {
            if (!v.loop) {
                v.state = State::Stopped;
                v.pos = 0;
                return;
            }
            const double before = v.pos;
            wrap();
            // With base at 290 and a loop of [100, 300), wrapping from 300 to 100 moves base to
            // 90, so frame 100 is read from d at index 10, right after frame 299.
            if (stream) base -= std::llround(before - v.pos);
        }
        double whole = std::floor(v.pos);
        // On a whole position at normal speed the samples are added unchanged, up to the loop's
        // end or the buffer's. After a fractional seek or a pitch change pos may stay fractional,
        // and then even pitch 1 takes the interpolating path.
        if (pitch == 1.0 && whole == v.pos) {
            int64_t p = static_cast<int64_t>(whole);
            int count = static_cast<int>(std::min<int64_t>(end - p, frames - i));
            const int16_t* src = d + 2 * (p - base);
            float* dst = out + 2 * i;
            for (int j = 0; j < 2 * count; ++j) dst[j] += static_cast<float>(src[j]) * gain;
            v.pos += count;
            i += count;
            continue;
        }
        // Rate change: linear interpolation between neighbouring frames (a streamed loop's next
        // frame after its end is already the start's, next in d).
        for (; i < frames && v.pos < static_cast<double>(end); ++i) {
            int64_t p = static_cast<int64_t>(v.pos);
            float f = static_cast<float>(v.pos - static_cast<double>(p));
            // The frame after the last is the loop's start when looping; otherwise the last frame
            // is used twice, so nothing past the clip is read.
            int64_t q = p + 1 < end || (v.loop && stream) ? p + 1 : (v.loop ? start : p);
            const int16_t* a = d + 2 * (p - base);
            const int16_t* b = d + 2 * (q - base);
            out[2 * i] += (a[0] + (b[0] - a[0]) * f) * gain;
            out[2 * i + 1] += (a[1] + (b[1] - a[1]) * f) * gain;
            v.pos += pitch;
        }
    }
}

void Mixer::mixShot(Shot& s, float* out, int frames, float gain) {
    const int16_t* d = s.clip->data();
    if (!d) return;  // a streamed track is no one-shot
    // The last stretch may be shorter than the buffer; pos then reaches the clip's length and
    // mix() removes the shot.
    int count = static_cast<int>(std::min<int64_t>(s.clip->samples() - s.pos, frames));
    const int16_t* src = d + 2 * s.pos;
    gain *= kToFloat;
    for (int j = 0; j < 2 * count; ++j) out[j] += static_cast<float>(src[j]) * gain;
    s.pos += count;
}

}  // namespace engine
