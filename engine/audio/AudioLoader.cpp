#include "engine/audio/AudioLoader.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

constexpr int kChunk = 4096;

struct SndCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
struct SoxrCloser {
    void operator()(soxr* s) const { soxr_delete(s); }
};

void appendInt16(std::vector<int16_t>& out, const float* in, size_t frames) {
    size_t at = out.size();
    out.resize(at + 2 * frames);
    for (size_t i = 0; i < 2 * frames; ++i) {
        float v = in[i];
        if (!(v == v)) v = 0.f;
        out[at + i] = static_cast<int16_t>(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f));
    }
}

std::string baseName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

AudioLoader* AudioLoader::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* l = app->service<AudioLoader>()) return l;
    app->setService<AudioLoader>(std::make_shared<AudioLoader>(app->mainQueue()));
    return app->service<AudioLoader>();
}

AudioLoader::AudioLoader(std::shared_ptr<MainThreadQueue> queue, Limits limits)
    : queue_(std::move(queue)), limits_(limits), worker_([this] { run(); }) {}

AudioLoader::~AudioLoader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void AudioLoader::load(const std::string& path, Done done, std::string name) {
    if (name.empty()) name = baseName(path);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(name), std::move(done)});
    }
    wake_.notify_one();
}

int AudioLoader::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size()) + busy_;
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
        Result r = decode(job.path, limits_, job.name);
        if (!r.clip) Log::warning("audio: cannot load " + job.path + ": " + r.error);
        auto done = std::make_shared<Done>(std::move(job.done));
        auto clip = std::move(r.clip);
        auto error = std::move(r.error);
        // Counted as pending until the answer is queued, so a caller polling pending() and then
        // draining the queue sees it.
        queue_->post([done, clip, error] {
            if (*done) (*done)(clip, error);
        });
        std::lock_guard lock(mutex_);
        --busy_;
    }
}

AudioLoader::Result AudioLoader::decode(const std::string& path, const Limits& limits, std::string name) {
    if (name.empty()) name = baseName(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "file not found"};
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, "cannot read the file size: " + ec.message()};
    if (size == 0) return {nullptr, "empty file"};
    if (static_cast<int64_t>(size) > limits.maxFileBytes)
        return {nullptr, "file of " + std::to_string(size) + " bytes is over the limit of " +
                             std::to_string(limits.maxFileBytes)};

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) return {nullptr, std::string("not a readable sound file (") + sf_strerror(nullptr) + ")"};
    if (info.channels <= 0 || info.samplerate <= 0) return {nullptr, "no channels or no sample rate"};

    const int64_t maxFrames = static_cast<int64_t>(limits.maxSeconds * Mixer::kSampleRate);
    const bool resample = info.samplerate != Mixer::kSampleRate;
    std::unique_ptr<soxr, SoxrCloser> rs;
    if (resample) {
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t err = nullptr;
        rs.reset(soxr_create(info.samplerate, Mixer::kSampleRate, 2, &err, &io, &q, nullptr));
        if (!rs || err) return {nullptr, std::string("resampler: ") + (err ? err : "cannot start")};
    }

    std::vector<int16_t> out;
    // The header's frame count only sizes the buffer: compressed files can claim anything.
    if (info.frames > 0 && info.frames < maxFrames)
        out.reserve(static_cast<size_t>(info.frames * Mixer::kSampleRate / info.samplerate + kChunk) * 2);
    std::vector<float> raw(static_cast<size_t>(kChunk) * info.channels);
    std::vector<float> stereo(2 * kChunk);
    std::vector<float> converted;
    if (resample)
        converted.resize(2 * (static_cast<size_t>(std::ceil(double(kChunk) * Mixer::kSampleRate / info.samplerate)) + 64));

    auto push = [&](const float* in, size_t frames) -> bool {
        if (!resample) {
            appendInt16(out, in, frames);
        } else {
            size_t outFrames = converted.size() / 2;
            for (;;) {
                size_t idone = 0, odone = 0;
                soxr_error_t err = soxr_process(rs.get(), in, frames, &idone, converted.data(), outFrames, &odone);
                if (err) return false;
                appendInt16(out, converted.data(), odone);
                in = in ? in + 2 * idone : nullptr;
                frames -= std::min(frames, idone);
                // Input fully taken and nothing more to flush out.
                if ((in && frames == 0 && odone < outFrames) || (!in && odone == 0)) break;
                if (in && frames == 0) continue;
            }
        }
        return true;
    };

    for (;;) {
        sf_count_t got = sf_readf_float(file.get(), raw.data(), kChunk);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            const float* f = &raw[static_cast<size_t>(i * info.channels)];
            stereo[2 * i] = f[0];
            stereo[2 * i + 1] = info.channels > 1 ? f[1] : f[0];
        }
        if (!push(stereo.data(), static_cast<size_t>(got))) return {nullptr, "resampling failed"};
        if (static_cast<int64_t>(out.size() / 2) > maxFrames)
            return {nullptr, "longer than the limit of " + std::to_string(static_cast<int>(limits.maxSeconds)) + " s"};
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return {nullptr, std::string("decode error: ") + sf_strerror(file.get())};
    if (resample && !push(nullptr, 0)) return {nullptr, "resampling failed"};
    if (out.empty()) return {nullptr, "no samples"};
    if (static_cast<int64_t>(out.size() / 2) > maxFrames)
        return {nullptr, "longer than the limit of " + std::to_string(static_cast<int>(limits.maxSeconds)) + " s"};
    out.shrink_to_fit();
    return {std::make_shared<AudioClip>(std::move(name), std::move(out)), {}};
}

}  // namespace engine
