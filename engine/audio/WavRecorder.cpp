#include "engine/audio/WavRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr size_t kHeaderBytes = 44;
// Written out in pieces of this size: a long run never holds its whole sound in memory.
constexpr size_t kFlushBytes = 64 * 1024;
// The RIFF sizes are 32-bit; past this the header could not say how long the file is.
constexpr int64_t kMaxDataBytes = 0xFFFFFFFFll - kHeaderBytes;

void putLe(unsigned char* at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

void header(unsigned char* h, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    putLe(h + 4, static_cast<uint32_t>(dataBytes + kHeaderBytes - 8), 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe(h + 16, 16, 4);  // the PCM format block's size
    putLe(h + 20, 1, 2);   // PCM
    putLe(h + 22, kChannels, 2);
    putLe(h + 24, Mixer::kSampleRate, 4);
    putLe(h + 28, Mixer::kSampleRate * kChannels * kBytesPerSample, 4);
    putLe(h + 32, kChannels * kBytesPerSample, 2);
    putLe(h + 34, 8 * kBytesPerSample, 2);
    std::memcpy(h + 36, "data", 4);
    putLe(h + 40, dataBytes, 4);
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

WavRecorder::WavRecorder(std::string path, std::string temp, int fd)
    : path_(std::move(path)), temp_(std::move(temp)), fd_(fd) {
    buffer_.reserve(kFlushBytes + 4096);
    buffer_.resize(kHeaderBytes);  // sizes unknown until finish(); rewritten there
    header(buffer_.data(), 0);
}

WavRecorder::~WavRecorder() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

std::unique_ptr<WavRecorder> WavRecorder::open(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no file name";
        return nullptr;
    }
    // Only a regular file is replaced: a device, a pipe, a folder or a link at the path stays.
    std::string temp;
    int fd = files::createBeside(path, temp, why);
    if (fd < 0) return nullptr;
    return std::unique_ptr<WavRecorder>(new WavRecorder(path, std::move(temp), fd));
}

void WavRecorder::write(const float* interleaved, int frames) {
    if (fd_ < 0 || frames <= 0 || !error_.empty()) return;
    if ((frames_ + frames) * kChannels * kBytesPerSample > kMaxDataBytes) {
        error_ = "more sound than a WAV file holds";
        return;
    }
    const size_t samples = static_cast<size_t>(frames) * kChannels;
    size_t at = buffer_.size();
    buffer_.resize(at + samples * kBytesPerSample);
    for (size_t i = 0; i < samples; ++i) {
        // The inverse of the clips' int16 -> float, so a clip played at full volume comes back as it was.
        const float v = std::isfinite(interleaved[i]) ? interleaved[i] : 0.f;
        const long s = std::clamp(std::lround(v * 32768.f), -32768l, 32767l);
        putLe(buffer_.data() + at, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s))), 2);
        at += kBytesPerSample;
    }
    frames_ += frames;
    if (buffer_.size() >= kFlushBytes) flush();
}

void WavRecorder::flush() {
    if (buffer_.empty() || !error_.empty()) return;
    if (!writeAll(fd_, buffer_.data(), buffer_.size())) error_ = std::string("write failed: ") + std::strerror(errno);
    buffer_.clear();
}

bool WavRecorder::finish(std::string& why) {
    if (fd_ < 0) {
        why = "already finished";
        return false;
    }
    flush();
    if (error_.empty()) {
        unsigned char h[kHeaderBytes];
        header(h, static_cast<uint32_t>(frames_ * kChannels * kBytesPerSample));
        if (::lseek(fd_, 0, SEEK_SET) != 0 || !writeAll(fd_, h, sizeof h) || ::fsync(fd_) != 0)
            error_ = std::string("write failed: ") + std::strerror(errno);
    }
    if (::close(fd_) != 0 && error_.empty()) error_ = std::string("close failed: ") + std::strerror(errno);
    fd_ = -1;
    if (error_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0)
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    if (!error_.empty()) {
        ::unlink(temp_.c_str());
        why = error_;
        return false;
    }
    Log::info("audio out: " + path_ + ", " + std::to_string(frames_) + " frames");
    return true;
}

}  // namespace engine
