#include "engine/audio/AudioLoader.h"

#include <soxr.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/audio/ClipStream.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundReader.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

constexpr int kChunk = 4096;
// Shorter pieces cost more in threads and seeks than they save.
constexpr double kMinPieceSeconds = 8.0;
// Each piece beyond the first costs its preroll and a walk to its start: three keep the CPU
// within a third of one straight read while cutting the wall time by half.
constexpr int kMaxPieces = 3;
// Frames decoded and dropped before a piece (ten MP3 frames), and frames each side of a cut that
// both neighbours decode and must agree on before they are joined there.
constexpr int64_t kPreroll = 11520;
constexpr int64_t kOverlap = 4608;

struct SoxrCloser {
    void operator()(soxr* s) const { soxr_delete(s); }
};

void appendInt16(Samples& out, const float* in, size_t frames) {
    size_t at = out.size();
    out.resize(at + 2 * frames);
    for (size_t i = 0; i < 2 * frames; ++i) {
        float v = in[i];
        if (!(v == v)) v = 0.f;
        out[at + i] = static_cast<int16_t>(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f));
    }
}

// Room for a decoded song, in 2 MB pages where the system allows them: a song's buffers are tens
// of megabytes, and taking them 4 KB at a time was a fault every few hundred samples.
void reserveSong(Samples& out, size_t samples) {
    out.reserve(samples);
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<uintptr_t>(out.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<uintptr_t>(out.data() + out.capacity())) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The buffer is reserved from the header's length: copying a whole song to give back a few
// spare chunks costs more than keeping them.
void trimSpare(Samples& out) {
    if (out.capacity() - out.size() > out.size() / 16) out.shrink_to_fit();
}

std::string baseName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Seconds with their decimals (at most three, trailing zeros dropped): a track of 600.4 s must
// not read as "600 s, longer than the limit of 600 s".
std::string secondsText(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    std::string out(buf);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

int piecesFor(const SoundReader& info) {
    const unsigned cores = std::thread::hardware_concurrency();
    // A song and its voice track usually decode at once: each gets half the cores.
    const int byMachine = std::clamp(static_cast<int>(cores / 2), 1, kMaxPieces);
    const int64_t byLength = info.frames() / static_cast<int64_t>(kMinPieceSeconds * info.rate());
    return static_cast<int>(std::clamp<int64_t>(byLength, 1, byMachine));
}

// One read of up to `count` frames of the file into `dst` as stereo int16 at the file's own rate.
// The frames read (0 at the end), or negative on a read error.
int64_t readChunk(SoundReader& file, int16_t* dst, int64_t count, std::vector<int16_t>& raw) {
    const int ch = file.channels();
    if (ch == 2) return file.readShort(dst, count);
    raw.resize(static_cast<size_t>(count) * static_cast<size_t>(ch));
    const int64_t got = file.readShort(raw.data(), count);
    for (int64_t i = 0; i < got; ++i) {
        const int16_t* f = &raw[static_cast<size_t>(i * ch)];
        dst[2 * i] = f[0];
        dst[2 * i + 1] = ch > 1 ? f[1] : f[0];
    }
    return got;
}

// Appends stereo int16 frames at the file's own rate: `count` frames, or to the end when negative.
// Stops once more than `cap` frames came in. False on a read error.
bool readStereo(SoundReader& file, int64_t count, int64_t cap, Samples& out) {
    std::vector<int16_t> raw;
    int64_t total = 0;
    while (count < 0 || total < count) {
        const int64_t want = count < 0 ? kChunk : std::min<int64_t>(kChunk, count - total);
        const size_t at = out.size();
        out.resize(at + 2 * static_cast<size_t>(want));
        const int64_t got = readChunk(file, out.data() + at, want, raw);
        out.resize(at + 2 * static_cast<size_t>(std::max<int64_t>(got, 0)));
        if (got < 0) return false;
        if (got == 0) break;
        total += got;
        if (total > cap) break;
    }
    return true;
}

// Reads up to `count` frames straight into `dst`; the frames read, or negative on a read error.
int64_t readStereoAt(SoundReader& file, int16_t* dst, int64_t count) {
    std::vector<int16_t> raw;
    int64_t total = 0;
    while (total < count) {
        const int64_t got = readChunk(file, dst + 2 * total, std::min<int64_t>(kChunk, count - total), raw);
        if (got < 0) return -1;
        if (got == 0) break;
        total += got;
    }
    return total;
}

// One piece of a song cut for decoding side by side. It owns [begin, end) and writes those frames
// straight into the song's buffer; the frames of its neighbours' overlap, [from, begin) and
// [end, to), go to `head` and `tail` to be checked against what the neighbours wrote.
struct Piece {
    int64_t from = 0, begin = 0, end = 0;
    int64_t to = 0;  // negative: the file's real end (the last piece; what lies past the header's
                     // length lands in `tail`)
    Samples head, tail;
    int64_t owned = 0;  // frames of [begin, end) read
    bool ok = false;
};

// Decodes the piece on its own handle. The decoder starts kPreroll frames early: right after a
// seek an MP3 decoder can be off for a few frames. `cap` bounds what the last piece reads past
// the header's length.
void readPiece(const SoundReader& source, Piece& piece, int16_t* song, int64_t cap) {
    std::string why;
    std::unique_ptr<SoundReader> file = source.reopen(why);
    if (!file || file->channels() <= 0) return;
    const int64_t start = std::max<int64_t>(0, piece.from - kPreroll);
    const int64_t skip = piece.from - start;
    if (start > 0 && !file->seek(start)) return;
    Samples preroll;
    preroll.reserve(2 * static_cast<size_t>(skip));
    if (skip > 0 && (!readStereo(*file, skip, skip, preroll) || static_cast<int64_t>(preroll.size() / 2) < skip))
        return;
    const int64_t headFrames = piece.begin - piece.from;
    piece.head.reserve(2 * static_cast<size_t>(headFrames));
    if (headFrames > 0 && (!readStereo(*file, headFrames, headFrames, piece.head) ||
                           static_cast<int64_t>(piece.head.size() / 2) != headFrames))
        return;
    piece.owned = readStereoAt(*file, song + 2 * piece.begin, piece.end - piece.begin);
    if (piece.owned < 0) return;
    const bool last = piece.to < 0;
    if (!last && piece.owned != piece.end - piece.begin) return;
    if (last && piece.owned < piece.end - piece.begin) {
        piece.ok = true;  // the file ends before its header said
        return;
    }
    const int64_t tailFrames = last ? -1 : piece.to - piece.end;
    if (tailFrames != 0 && !readStereo(*file, tailFrames, last ? cap : tailFrames, piece.tail)) return;
    if (!last && static_cast<int64_t>(piece.tail.size() / 2) != tailFrames) return;
    piece.ok = true;
}

// Decodes the file in `parts` pieces side by side into `out`. False (with `out` empty) when a
// piece fails or two neighbours disagree on their overlap: the caller then reads it straight.
bool readInPieces(const SoundReader& source, int64_t frames, int parts, int64_t maxFrames, Samples& out) {
    std::vector<Piece> pieces(static_cast<size_t>(parts));
    auto cut = [&](int k) { return frames * k / parts; };
    for (int k = 0; k < parts; ++k) {
        Piece& p = pieces[static_cast<size_t>(k)];
        p.begin = cut(k);
        p.from = std::max<int64_t>(0, p.begin - kOverlap);
        p.end = k + 1 == parts ? frames : cut(k + 1);
        p.to = k + 1 == parts ? -1 : std::min(frames, p.end + kOverlap);
    }
    // Every piece writes its own frames in place: nothing is copied to join them.
    reserveSong(out, 2 * static_cast<size_t>(frames) + 2 * kChunk);
    out.resize(2 * static_cast<size_t>(frames));
    int16_t* song = out.data();
    auto readOne = [&](int k) {
        // A throw on a helper thread would end the game; a failed piece means one straight read.
        try {
            readPiece(source, pieces[static_cast<size_t>(k)], song, maxFrames - frames);
        } catch (...) {
            pieces[static_cast<size_t>(k)].ok = false;
        }
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < parts; ++k) helpers.emplace_back(readOne, k);
    readOne(0);
    for (auto& h : helpers) h.join();

    bool joined = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.ok; });
    for (int k = 1; joined && k < parts; ++k) {
        const Piece& before = pieces[static_cast<size_t>(k - 1)];
        const Piece& after = pieces[static_cast<size_t>(k)];
        // Both decoded [after.from, before.to): each side must match what the other wrote.
        const size_t tail = before.tail.size();
        joined = after.owned >= static_cast<int64_t>(tail / 2) &&
                 std::equal(after.head.begin(), after.head.end(), song + 2 * after.from) &&
                 std::equal(before.tail.begin(), before.tail.end(), song + 2 * after.begin);
    }
    if (!joined) {
        out.clear();
        return false;
    }
    const Piece& last = pieces.back();
    out.resize(2 * static_cast<size_t>(last.begin + last.owned));
    out.insert(out.end(), last.tail.begin(), last.tail.end());
    return true;
}

}  // namespace

AudioLoader* AudioLoader::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* l = app->service<AudioLoader>()) return l;
    app->setService<AudioLoader>(std::make_shared<AudioLoader>(app->mainQueue()));
    return app->service<AudioLoader>();
}

AudioLoader::AudioLoader(std::shared_ptr<MainThreadQueue> queue, Limits limits, int workers, Decoder decoder)
    : queue_(std::move(queue)), limits_(limits), decoder_(std::move(decoder)), ownDecoder_(decoder_ != nullptr) {
    if (!decoder_)
        decoder_ = [](const std::string& path, const Limits& l, const std::string& name) { return decode(path, l, name); };
    if (workers <= 0) workers = std::thread::hardware_concurrency() > 1 ? 2 : 1;
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { run(); });
}

AudioLoader::~AudioLoader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void AudioLoader::load(const std::string& path, Done done, std::string name) {
    if (name.empty()) name = baseName(path);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(name), std::move(done), nextSeq_++});
    }
    wake_.notify_one();
}

void AudioLoader::loadStreamed(const std::string& path, Done done, std::string name, ClipStream::Window window) {
    if (name.empty()) name = baseName(path);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(name), std::move(done), nextSeq_++, true, window});
    }
    wake_.notify_one();
}

int AudioLoader::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size()) + busy_;
}

bool AudioLoader::waitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && busy_ == 0; });
}

void AudioLoader::postReadyLocked() {
    for (auto it = ready_.find(nextPost_); it != ready_.end(); it = ready_.find(nextPost_)) {
        queue_->post(std::move(it->second));
        ready_.erase(it);
        ++nextPost_;
        --busy_;
    }
    idle_.notify_all();
}

void AudioLoader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        Result r;
        // An escaping throw would end the whole game from this thread.
        try {
            r = job.stream && !ownDecoder_ ? decodeStreamed(job.path, limits_, job.name, job.window)
                                           : decoder_(job.path, limits_, job.name);
        } catch (const std::bad_alloc&) {
            r = {nullptr, "out of memory while decoding"};
        } catch (const std::exception& e) {
            r = {nullptr, std::string("decoder failed: ") + e.what()};
        } catch (...) {
            r = {nullptr, "decoder failed"};
        }
        if (!r.clip) Log::warning("audio: cannot load " + job.path + ": " + r.error);
        auto done = std::make_shared<Done>(std::move(job.done));
        auto clip = std::move(r.clip);
        auto error = std::move(r.error);
        std::lock_guard lock(mutex_);
        // Past shutdown the rest of the queue is gone; nothing after it may answer either.
        if (quit_) return;
        ready_[job.seq] = [done, clip, error] {
            if (*done) (*done)(clip, error);
        };
        // Counted as pending until the answer is queued, so a caller polling pending() and then
        // draining the queue sees it.
        postReadyLocked();
    }
}

std::string AudioLoader::checkHeader(int rate, int channels, int64_t frames, const Limits& limits) {
    if (channels <= 0 || rate <= 0) return "no channels or no sample rate";
    if (channels > limits.maxChannels)
        return "the header claims " + std::to_string(channels) + " channels, over the limit of " +
               std::to_string(limits.maxChannels);
    if (rate < limits.minRate || rate > limits.maxRate)
        return "the header claims a sample rate of " + std::to_string(rate) + " Hz, outside " +
               std::to_string(limits.minRate) + " to " + std::to_string(limits.maxRate) + " Hz";
    // In doubles: a forged count times the mixer's rate overflows 64 bits.
    if (frames > 0 && (static_cast<double>(frames) / rate > limits.maxSeconds ||
                       static_cast<double>(frames) * Mixer::kSampleRate / rate > limits.maxSeconds * Mixer::kSampleRate))
        // Rounded up, so a claim over the limit never prints as the limit itself.
        return "the header claims " + secondsText(std::ceil(static_cast<double>(frames) * 1000.0 / rate) / 1000.0) +
               " s, longer than the limit of " + secondsText(limits.maxSeconds) + " s";
    return {};
}

AudioLoader::Result AudioLoader::decode(const std::string& path, const Limits& limits, std::string name, int parts) {
    try {
        return decodeFile(path, limits, std::move(name), parts);
    } catch (const std::bad_alloc&) {
        return {nullptr, "out of memory while decoding"};
    } catch (const std::exception& e) {
        return {nullptr, std::string("decoder failed: ") + e.what()};
    } catch (...) {
        return {nullptr, "decoder failed"};
    }
}

AudioLoader::Result AudioLoader::decodeFile(const std::string& path, const Limits& limits, std::string name, int parts) {
    if (name.empty()) name = baseName(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {nullptr, std::filesystem::exists(path, ec) ? "not a regular file" : "file not found"};
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, "cannot read the file size: " + ec.message()};
    if (size == 0) return {nullptr, "empty file"};
    if (static_cast<int64_t>(size) > limits.maxFileBytes)
        return {nullptr, "file of " + std::to_string(size) + " bytes is over the limit of " +
                             std::to_string(limits.maxFileBytes)};

    std::string why;
    std::unique_ptr<SoundReader> file = SoundReader::open(path, why);
    if (!file) return {nullptr, why};
    struct {
        int64_t frames;
        int samplerate, channels;
    } const info{file->frames(), file->rate(), file->channels()};
    if (std::string bad = checkHeader(info.samplerate, info.channels, info.frames, limits); !bad.empty())
        return {nullptr, bad};

    const int64_t maxFrames = static_cast<int64_t>(limits.maxSeconds * Mixer::kSampleRate);
    const bool resample = info.samplerate != Mixer::kSampleRate;
    const std::string tooLong = "longer than the limit of " + secondsText(limits.maxSeconds) + " s";
    Samples out;

    if (!resample) {
        if (parts <= 0) parts = piecesFor(*file);
        // The header's frame count only places the cuts: the last piece reads to the real end,
        // and a cut that cannot be reached exactly sends the file back to one straight read.
        if (parts > 1 && file->seeksExactly() && info.frames >= parts * (kPreroll + 2 * kOverlap) &&
            info.frames <= maxFrames && !readInPieces(*file, info.frames, parts, maxFrames, out)) {
            Log::info("audio: " + path + " does not cut cleanly; decoding it in one piece");
            if (!file->seek(0)) return {nullptr, "cannot go back to the start"};
        }
        if (out.empty()) {
            if (info.frames > 0 && info.frames < maxFrames)
                reserveSong(out, 2 * static_cast<size_t>(info.frames) + 2 * kChunk);
            if (!readStereo(*file, -1, maxFrames, out)) return {nullptr, "decode error: " + file->error()};
        }
        if (out.empty()) return {nullptr, "no samples"};
        if (static_cast<int64_t>(out.size() / 2) > maxFrames) return {nullptr, tooLong};
        trimSpare(out);
        return {std::make_shared<AudioClip>(std::move(name), std::move(out)), {}};
    }

    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t err = nullptr;
    std::unique_ptr<soxr, SoxrCloser> rs(soxr_create(info.samplerate, Mixer::kSampleRate, 2, &err, &io, &q, nullptr));
    if (!rs || err) return {nullptr, std::string("resampler: ") + (err ? err : "cannot start")};

    // The header's frame count only sizes the buffer: compressed files can claim anything.
    // checkHeader bounded the resampled count by the limit.
    if (info.frames > 0)
        out.reserve(static_cast<size_t>(info.frames * Mixer::kSampleRate / info.samplerate + kChunk) * 2);
    std::vector<float> raw(static_cast<size_t>(kChunk) * info.channels);
    std::vector<float> stereo(2 * kChunk);
    std::vector<float> converted(
        2 * (static_cast<size_t>(std::ceil(double(kChunk) * Mixer::kSampleRate / info.samplerate)) + 64));

    auto push = [&](const float* in, size_t frames) -> bool {
        size_t outFrames = converted.size() / 2;
        for (;;) {
            size_t idone = 0, odone = 0;
            soxr_error_t e = soxr_process(rs.get(), in, frames, &idone, converted.data(), outFrames, &odone);
            if (e) return false;
            appendInt16(out, converted.data(), odone);
            in = in ? in + 2 * idone : nullptr;
            frames -= std::min(frames, idone);
            // Input fully taken and nothing more to flush out.
            if ((in && frames == 0 && odone < outFrames) || (!in && odone == 0)) break;
            if (in && frames == 0) continue;
        }
        return true;
    };

    for (;;) {
        const int64_t got = file->readFloat(raw.data(), kChunk);
        if (got < 0) return {nullptr, "decode error: " + file->error()};
        if (got == 0) break;
        for (int64_t i = 0; i < got; ++i) {
            const float* f = &raw[static_cast<size_t>(i * info.channels)];
            stereo[2 * i] = f[0];
            stereo[2 * i + 1] = info.channels > 1 ? f[1] : f[0];
        }
        if (!push(stereo.data(), static_cast<size_t>(got))) return {nullptr, "resampling failed"};
        if (static_cast<int64_t>(out.size() / 2) > maxFrames) return {nullptr, tooLong};
    }
    if (!push(nullptr, 0)) return {nullptr, "resampling failed"};
    if (out.empty()) return {nullptr, "no samples"};
    if (static_cast<int64_t>(out.size() / 2) > maxFrames) return {nullptr, tooLong};
    out.shrink_to_fit();
    return {std::make_shared<AudioClip>(std::move(name), std::move(out)), {}};
}

AudioLoader::Result AudioLoader::decodeStreamed(const std::string& path, const Limits& limits, std::string name,
                                                ClipStream::Window window) {
    try {
        if (name.empty()) name = baseName(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return decode(path, limits, name);
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size == 0) return decode(path, limits, name);
        if (static_cast<int64_t>(size) > limits.maxStreamFileBytes)
            return {nullptr, "file of " + std::to_string(size) + " bytes is over the limit of " +
                                 std::to_string(limits.maxStreamFileBytes)};
        std::string why;
        std::unique_ptr<SoundReader> file = SoundReader::open(path, why);
        if (!file) return {nullptr, why};
        // Only what plays straight from the file streams; the rest is decoded whole, as before.
        if (file->rate() != Mixer::kSampleRate || !file->seeksExactly()) return decode(path, limits, name);
        Limits streamed = limits;
        streamed.maxSeconds = limits.maxStreamSeconds;
        if (std::string bad = checkHeader(file->rate(), file->channels(), file->frames(), streamed); !bad.empty())
            return {nullptr, bad};
        // The count, on a second handle over the same bytes.
        std::unique_ptr<SoundReader> counter = file->reopen(why);
        if (!counter) return {nullptr, why};
        const int64_t maxFrames = static_cast<int64_t>(streamed.maxSeconds * Mixer::kSampleRate);
        std::vector<int16_t> chunk(2 * static_cast<size_t>(kChunk));
        int64_t frames = 0;
        for (;;) {
            const int64_t got = readStereoAt(*counter, chunk.data(), kChunk);
            if (got < 0) return {nullptr, "decode error: " + counter->error()};
            if (got == 0) break;
            frames += got;
            if (frames > maxFrames)
                return {nullptr, "longer than the limit of " + std::to_string(static_cast<int>(streamed.maxSeconds)) + " s"};
        }
        if (frames == 0) return {nullptr, "no samples"};
        auto stream = std::make_shared<ClipStream>(std::move(file), frames, window);
        return {std::make_shared<AudioClip>(std::move(name), std::move(stream)), {}};
    } catch (const std::bad_alloc&) {
        return {nullptr, "out of memory while decoding"};
    } catch (const std::exception& e) {
        return {nullptr, std::string("decoder failed: ") + e.what()};
    }
}

// ClipStream (ClipStream.h) decodes with the loader's own stereo reads.

ClipStream::ClipStream(std::unique_ptr<SoundReader> reader, int64_t frames, Window window)
    : reader_(std::move(reader)), frames_(std::max<int64_t>(0, frames)), size_(window) {
    // Room for the window and the chunks that overshoot it, so it never grows by doubling.
    window_.reserve(2 * static_cast<size_t>(size_.ahead + size_.behind + 2 * kChunkFrames));
    thread_ = std::thread([this] { run(); });
}

ClipStream::~ClipStream() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

uint64_t ClipStream::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

size_t ClipStream::heldBytes() const {
    std::lock_guard lock(mutex_);
    return window_.capacity() * sizeof(int16_t);
}

int64_t ClipStream::trackFrame(int64_t t) const {
    if (!looping() || t < loop_.end) return t;
    return loop_.start + (t - loop_.end) % (loop_.end - loop_.start);
}

int64_t ClipStream::playFrame(int64_t frame) const {
    if (!looping() || frame < loop_.start) return frame;
    const int64_t len = loop_.end - loop_.start;
    // Reads move on; a step back from the last one stays in its time round.
    const int64_t from = readAt_ - std::min(size_.behind, len / 2);
    if (frame >= from) return frame;
    return frame + (from - frame + len - 1) / len * len;
}

void ClipStream::read(int64_t first, int64_t count, int16_t* out, Loop loop) {
    std::fill(out, out + 2 * std::max<int64_t>(0, count), int16_t(0));
    first = std::max<int64_t>(0, first);
    loop.start = std::max<int64_t>(0, loop.start);
    loop.end = std::min(loop.end, frames_);
    if (loop.end <= loop.start) {
        loop = {};
        count = std::min(count, frames_ - first);
    } else if (first >= loop.end) {
        first = loop.start + (first - loop.end) % (loop.end - loop.start);
    }
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    if (loop != loop_) {
        // Play runs the same under both up to the first wrap of either: the window is kept up to
        // there, and a chunk decoding now is dropped.
        const int64_t same = std::min(looping() ? loop_.end : frames_, loop.end > loop.start ? loop.end : frames_);
        if (start_ + heldFrames() > same) {
            window_.clear();
            ++restarts_;
        }
        loop_ = loop;
    }
    const int64_t at = playFrame(first);
    readAt_ = at;
    readEnd_ = at + count;
    const auto held = [&] { return at >= start_ && at + count <= start_ + heldFrames(); };
    // The decoder is woken only for work: frames this read lacks, or a chunk's room ahead.
    const int64_t end = start_ + heldFrames();
    if (!held() || (end + kChunkFrames <= at + size_.ahead && (looping() || end < frames_))) wake_.notify_one();
    filled_.wait(lock, [&] { return failed_ || held(); });
    if (!held()) return;
    std::copy_n(window_.begin() + 2 * (at - start_), 2 * count, out);
}

void ClipStream::run() {
    std::vector<int16_t> chunk(2 * static_cast<size_t>(kChunkFrames));
    int64_t at = 0;  // the reader's position in the track
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (failed_) {
            wake_.wait(lock);
            continue;
        }
        // A read outside the window (a seek) starts it again where the read is.
        if (readAt_ < start_ || readAt_ > start_ + heldFrames()) {
            window_.clear();
            ++restarts_;
            start_ = readAt_;
        }
        const int64_t from = start_ + heldFrames();
        if ((!looping() && from >= frames_) || from >= std::max(readAt_ + size_.ahead, readEnd_)) {
            wake_.wait(lock);
            continue;
        }
        // A chunk stops at the track's end, or at the loop's, where play goes back to its start.
        const int64_t track = trackFrame(from);
        const int64_t count = std::min(kChunkFrames, (looping() ? loop_.end : frames_) - track);
        const uint64_t restarts = restarts_;
        const Loop loop = loop_;
        lock.unlock();
        // After a seek the decoder starts kPreroll frames early, as the pieces of a whole decode
        // do: right after one, its first frames are not yet the ones a straight read gives.
        bool placed = at == track;
        if (!placed) {
            const int64_t early = std::max<int64_t>(0, track - kPreroll);
            placed = reader_->seek(early);
            for (int64_t skip = track - early; placed && skip > 0;) {
                const int64_t got = readStereoAt(*reader_, chunk.data(), std::min(skip, kChunkFrames));
                placed = got > 0;
                skip -= std::max<int64_t>(got, 0);
            }
        }
        const int64_t got = placed ? readStereoAt(*reader_, chunk.data(), count) : -1;
        at = placed && got > 0 ? track + got : -1;
        lock.lock();
        if (got <= 0) {
            Log::error("audio: a streamed track stopped decoding at frame " + std::to_string(track) + ": " +
                       (placed ? reader_->error() : std::string("the seek failed")));
            failed_ = true;
            filled_.notify_all();
            continue;
        }
        // The window may have moved on while this chunk decoded; it only joins where it ends.
        if (restarts == restarts_ && loop == loop_ && start_ + heldFrames() == from) {
            window_.insert(window_.end(), chunk.begin(), chunk.begin() + 2 * got);
            // (All of it when the read jumped past the window while this chunk decoded.)
            const int64_t drop = std::min(heldFrames(), readAt_ - size_.behind - start_);
            if (drop > 0) {
                window_.erase(window_.begin(), window_.begin() + 2 * drop);
                start_ += drop;
            }
        }
        filled_.notify_all();
    }
}

}  // namespace engine
