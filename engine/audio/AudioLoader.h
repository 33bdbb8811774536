#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class MainThreadQueue;

// A file over either limit is refused rather than decoded.
struct AudioLoadLimits {
    int64_t maxFileBytes = 64ll * 1024 * 1024;
    double maxSeconds = 600.0;
};

// Decodes sound files (WAV, OGG, FLAC, MP3) on one worker thread and resamples them to the
// mixer's rate. The answer always arrives through the main-thread queue, never inside load().
class AudioLoader {
public:
    using Limits = AudioLoadLimits;
    struct Result {
        std::shared_ptr<AudioClip> clip;  // null on error
        std::string error;
    };
    using Done = std::function<void(std::shared_ptr<AudioClip> clip, const std::string& error)>;

    static AudioLoader* current();

    explicit AudioLoader(std::shared_ptr<MainThreadQueue> queue, Limits limits = {});
    ~AudioLoader();
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    // `name` defaults to the file name without folder and extension.
    void load(const std::string& path, Done done, std::string name = {});
    // Jobs queued or running.
    int pending() const;

    // The decode itself, on the calling thread.
    static Result decode(const std::string& path, const Limits& limits, std::string name = {});

private:
    struct Job {
        std::string path;
        std::string name;
        Done done;
    };
    void run();

    std::shared_ptr<MainThreadQueue> queue_;
    Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    int busy_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
