#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

namespace engine {

class MainThreadQueue;

// A file over either limit is refused rather than decoded.
struct AudioLoadLimits {
    int64_t maxFileBytes = 64ll * 1024 * 1024;
    double maxSeconds = 600.0;
    // What a header may claim before anything is allocated for it.
    int minRate = 4000;
    int maxRate = 384000;
    int maxChannels = 64;
    // A streamed track holds only its compressed bytes and a few seconds decoded.
    int64_t maxStreamFileBytes = 256ll * 1024 * 1024;
    double maxStreamSeconds = 4 * 3600.0;
};

// Decodes sound files (WAV, OGG, FLAC, MP3) on a few worker threads and resamples them to the
// mixer's rate. The answer always arrives through the main-thread queue, never inside load(), and
// answers are queued in the order the files were asked for, whichever worker finishes first.
class AudioLoader {
public:
    using Limits = AudioLoadLimits;
    struct Result {
        std::shared_ptr<AudioClip> clip;  // null on error
        std::string error;
    };
    using Done = std::function<void(std::shared_ptr<AudioClip> clip, const std::string& error)>;

    static AudioLoader* current();

    // What a worker runs for a job; decode() unless another is given.
    using Decoder = std::function<Result(const std::string& path, const Limits& limits, const std::string& name)>;

    // `workers` 0 picks a count from the machine (at most 2: a song and its voice track). Whatever
    // the decoder does, a throw included, a job ends in one answer with a log line.
    explicit AudioLoader(std::shared_ptr<MainThreadQueue> queue, Limits limits = {}, int workers = 0,
                         Decoder decoder = {});
    ~AudioLoader();
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    // `name` defaults to the file name without folder and extension.
    void load(const std::string& path, Done done, std::string name = {});
    // A song's track: played from its compressed bytes (a ClipStream) when it is at the mixer's
    // rate and seeks exactly, under the stream limits; otherwise decoded whole, as load() does.
    // `window` is how much the stream keeps decoded around where it plays.
    void loadStreamed(const std::string& path, Done done, std::string name = {}, ClipStream::Window window = {});
    // Jobs queued or running.
    int pending() const;
    // Sleeps until no job is pending or the time is up; true when none is.
    bool waitIdle(std::chrono::milliseconds limit) const;

    // The decode itself, on the calling thread. A long file already at the mixer's rate is cut
    // into `parts` pieces decoded side by side (0 picks a count from the machine and the length);
    // the samples are the same whatever the count.
    // Never throws: any failure inside a decoder (out of memory included) is an error answer.
    static Result decode(const std::string& path, const Limits& limits, std::string name = {}, int parts = 0);
    // "" when a header's rate, channel count and frame count (negative: unknown) fit the limits,
    // the resampled length included; else why not. Every decoder asks before it allocates.
    static std::string checkHeader(int rate, int channels, int64_t frames, const Limits& limits);
    // loadStreamed's work, on the calling thread. Every frame is decoded once to count them (the
    // header's count is a hint), so a bad file fails here and the length is a whole decode's.
    static Result decodeStreamed(const std::string& path, const Limits& limits, std::string name = {},
                                 ClipStream::Window window = {});

private:
    static Result decodeFile(const std::string& path, const Limits& limits, std::string name, int parts);
    struct Job {
        std::string path;
        std::string name;
        Done done;
        uint64_t seq = 0;
        bool stream = false;
        ClipStream::Window window = {};
    };
    void run();
    // Queues every finished answer whose earlier ones are queued. Called with mutex_ held.
    void postReadyLocked();

    std::shared_ptr<MainThreadQueue> queue_;
    Limits limits_;
    Decoder decoder_;
    bool ownDecoder_ = false;  // a decoder given by the caller serves streamed loads too
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable idle_;  // raised when an answer is queued
    std::deque<Job> jobs_;
    int busy_ = 0;  // taken by a worker, answer not queued yet
    uint64_t nextSeq_ = 0;
    uint64_t nextPost_ = 0;
    std::map<uint64_t, std::function<void()>> ready_;
    bool quit_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
