#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Streams the mixer's output to a 48 kHz stereo 16-bit PCM WAV file, frame for frame as it is
// mixed. The samples go to a new file beside the target, which finish() renames over it, so a
// run cut short never leaves half a file under the name. Only a new path or a regular file is
// taken: a folder, a pipe, a device or a link at the path is refused by open(), untouched.
class WavRecorder {
public:
    // None, with the cause in `why`, when the path is refused or the file cannot be created.
    static std::unique_ptr<WavRecorder> open(const std::string& path, std::string& why);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Interleaved float stereo, held to [-1, 1] and written as the clip samples it came from.
    void write(const float* interleaved, int frames);
    // Writes the header's sizes, flushes and renames the file into place. False, with the cause,
    // when any write failed (the partial file is removed).
    bool finish(std::string& why);
    int64_t frames() const { return frames_; }

private:
    WavRecorder(std::string path, std::string temp, int fd);
    void flush();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    int64_t frames_ = 0;
    std::string error_;
    std::vector<unsigned char> buffer_;
};

}  // namespace engine
