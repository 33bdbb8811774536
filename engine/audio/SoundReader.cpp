/*
 * Chooses a decoder by a file's first bytes and reads its sound as interleaved float or int16
 * frames through one interface. SoundReader::open() hands MP3 to libmpg123 and the rest to
 * libsndfile; a reader whose opening fails is dropped there, its destructor freeing what was
 * opened. libsndfile serves both sample types from one handle, while an mpg123 handle is set to
 * one type, so asking for the other replaces the handle and seeks back to the same frame.
 */
#include "engine/audio/SoundReader.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/io/Files.h"

namespace engine {

namespace {

// Goes by content, not by the file's extension. FF FB passes the frame test: its top three bits
// are set and its layer bits are 01. FF F1, as an ADTS AAC stream begins, has layer bits 00 and is
// left to libsndfile, as is a file that cannot be opened, so the reason for failing comes from
// there.
bool looksLikeMp3(const std::string& path) {
    unsigned char head[3] = {0, 0, 0};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n < 2) return false;
    if (n == 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    // A bare MPEG audio frame: the sync bits, then layer III.
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) == 0x02;
}

class SndReader : public SoundReader {
public:
    bool openFile(const std::string& path, std::string& why) {
        path_ = path;
        SF_INFO info{};
        file_ = sf_open(path.c_str(), SFM_READ, &info);
        if (!file_) {
            why = std::string("not a readable sound file (") + sf_strerror(nullptr) + ")";
            return false;
        }
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        rate_ = info.samplerate;
        channels_ = info.channels;
        // libsndfile says SF_COUNT_MAX when it cannot tell the length.
        frames_ = info.frames == SF_COUNT_MAX ? -1 : info.frames;
        // The format word packs the container and the sample encoding together; each mask picks
        // out one of them.
        const int type = info.format & SF_FORMAT_TYPEMASK;
        shortsAsStored_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
        // Only WAV and FLAC are vouched for; another format may still seek, but is reported as
        // inexact.
        exactSeek_ = info.seekable && (type == SF_FORMAT_WAV || type == SF_FORMAT_FLAC);
        return true;
    }
    ~SndReader() override {
        if (file_) sf_close(file_);
    }
    std::unique_ptr<SoundReader> reopen(std::string& why) const override {
        auto again = std::make_unique<SndReader>();
        if (!again->openFile(path_, why)) return nullptr;
        return again;
    }
    bool seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) == frame; }
    int64_t readFloat(float* out, int64_t count) override {
        const sf_count_t got = sf_readf_float(file_, out, count);
        // An error discards the count, even when some frames were read before it.
        return sf_error(file_) != SF_ERR_NO_ERROR ? -1 : got;
    }
    int64_t readShort(int16_t* out, int64_t count) override {
        if (shortsAsStored_) {
            const sf_count_t got = sf_readf_short(file_, out, count);
            return sf_error(file_) != SF_ERR_NO_ERROR ? -1 : got;
        }
        // Deeper or compressed samples are rounded from floats, not truncated by the library.
        scratch_.resize(static_cast<size_t>(count) * static_cast<size_t>(channels_));
        const int64_t got = readFloat(scratch_.data(), count);
        // On an error got is -1, so nothing is converted and the -1 is passed on.
        for (int64_t i = 0; i < got * channels_; ++i) {
            float v = scratch_[static_cast<size_t>(i)];
            // NaN is the one value unequal to itself. The clamp would let it through, and lrint
            // has no meaningful result for it.
            if (!(v == v)) v = 0.f;
            // 0.5 becomes 16384 (16383.5 rounded to even) and 1.5 becomes 32767. The scale is
            // symmetric, so -1 gives -32767 and -32768 never comes out of this path.
            out[i] = static_cast<int16_t>(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f));
        }
        return got;
    }
    std::string error() const override { return sf_strerror(file_); }

private:
    std::string path_;
    SNDFILE* file_ = nullptr;
    bool shortsAsStored_ = false;
    std::vector<float> scratch_;
};

// libmpg123 itself, without libsndfile around it: int16 comes straight out of the decoder's own
// synthesis (as libsndfile asked it for), floats only for a file that is to be resampled.
class Mp3Reader : public SoundReader {
public:
    bool openFile(const std::string& path, std::string& why) {
        // The library is set up once for the process, even when several threads open their first
        // reader together.
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        path_ = path;
        // The whole file in memory: the library's own reader asks the system for every frame
        // header and body apart, tens of thousands of reads a song.
        std::string unread;
        // When no bytes come back, bytes_ stays null and openAs() lets the library open the path
        // itself.
        if (auto bytes = files::readText(path, kMaxInMemory, &unread))
            bytes_ = std::make_shared<const std::string>(std::move(*bytes));
        else
            bytes_.reset();
        return start(why);
    }
    ~Mp3Reader() override { closeHandle(); }
    std::unique_ptr<SoundReader> reopen(std::string& why) const override {
        auto again = std::make_unique<Mp3Reader>();
        again->path_ = path_;
        // Shares the loaded bytes, so another reader costs no second load; the read position is
        // each reader's own.
        again->bytes_ = bytes_;
        if (!again->start(why)) return nullptr;
        return again;
    }
    // Walks the frame headers up to the frame (no decoding); a full scan of the file up front
    // costs more than it saves for the one seek a piece makes.
    bool seek(int64_t frame) override { return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) == frame; }
    int64_t readFloat(float* out, int64_t count) override {
        // start() opens for int16, so the first float read always changes the handle. Alternating
        // between the two read methods would pay for a new handle and a seek each time.
        if (encoding_ != MPG123_ENC_FLOAT_32 && !switchTo(MPG123_ENC_FLOAT_32)) return -1;
        return readRaw(out, count, sizeof(float));
    }
    int64_t readShort(int16_t* out, int64_t count) override {
        if (encoding_ != MPG123_ENC_SIGNED_16 && !switchTo(MPG123_ENC_SIGNED_16)) return -1;
        return readRaw(out, count, sizeof(int16_t));
    }
    std::string error() const override { return error_; }

private:
    bool start(std::string& why) {
        if (!openAs(MPG123_ENC_SIGNED_16, why)) return false;
        // The encoder's header gives the length; a straight read never needs the frame index.
        frames_ = mpg123_length(handle_);
        // A negative length means the library could not tell it; seeks are then not claimed to be
        // exact.
        exactSeek_ = frames_ >= 0;
        return true;
    }
    // Flags, formats and the reader callbacks must all be set before the stream is opened. On
    // failure handle_ may stay set, and closeHandle() frees it later.
    bool openAs(int encoding, std::string& why) {
        int err = MPG123_OK;
        handle_ = mpg123_new(nullptr, &err);
        if (!handle_) {
            why = std::string("MP3 decoder: ") + mpg123_plain_strerror(err);
            return false;
        }
        // Gapless decoding drops the encoder's delay and padding where the file records them, so
        // frame counts and seeks refer to the trimmed sound.
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
        mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.0);
        // Clears the default list, leaving the one encoding at the file's own rate and channel
        // count.
        mpg123_format_none(handle_);
        for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle_, r, MPG123_MONO | MPG123_STEREO, encoding);
        long rate = 0;
        int channels = 0, got = 0;
        if (bytes_) {
            // Each new handle starts from the first byte, whatever the last one had read.
            memory_ = {bytes_.get(), 0};
            mpg123_replace_reader_handle(handle_, &Mp3Reader::readMemory, &Mp3Reader::seekMemory, nullptr);
        }
        const int opened = bytes_ ? mpg123_open_handle(handle_, &memory_) : mpg123_open(handle_, path_.c_str());
        if (opened != MPG123_OK || mpg123_getformat(handle_, &rate, &channels, &got) != MPG123_OK) {
            why = std::string("not a readable MP3 file (") + mpg123_strerror(handle_) + ")";
            return false;
        }
        // rate_ is 0 on the first opening, so the comparison only binds later ones: a handle made
        // by switchTo() must give the same rate and channels, or callers' buffers would no longer
        // fit.
        if (got != encoding || (rate_ && (rate != rate_ || channels != channels_))) {
            why = "MP3 decoder: not the output asked for";
            return false;
        }
        // Fixed from here on: a stream that changes format midway is refused while reading.
        mpg123_format_none(handle_);
        mpg123_format(handle_, rate, channels, encoding);
        rate_ = static_cast<int>(rate);
        channels_ = channels;
        encoding_ = encoding;
        return true;
    }
    // A new handle for the other sample type, at the same frame.
    bool switchTo(int encoding) {
        // The position is counted in frames, not bytes, so it holds for either sample type; it
        // must be read before the handle goes.
        const off_t at = mpg123_tell(handle_);
        closeHandle();
        std::string why;
        if (!openAs(encoding, why)) {
            error_ = why;
            return false;
        }
        if (at > 0 && !seek(at)) {
            error_ = "cannot return to frame " + std::to_string(at);
            return false;
        }
        return true;
    }
    // Keeps reading until the request is full, the stream ends or an error comes. With 4-byte
    // int16 stereo frames, asking for 1000 wants 4000 bytes; if the stream ends after 2400, the
    // result is 600, and the next call gives 0.
    int64_t readRaw(void* out, int64_t count, size_t sampleBytes) {
        const size_t frameBytes = static_cast<size_t>(channels_) * sampleBytes;
        const size_t want = static_cast<size_t>(count) * frameBytes;
        size_t done = 0;
        while (done < want) {
            size_t got = 0;
            const int r = mpg123_read(handle_, static_cast<unsigned char*>(out) + done, want - done, &got);
            // Added before the result is looked at, since the last bytes can arrive together with
            // the end mark.
            done += got;
            if (r == MPG123_DONE) break;
            // openAs() has already taken the first format, so this means a real change midway.
            if (r == MPG123_NEW_FORMAT) {
                error_ = "the stream changes format";
                return -1;
            }
            if (r != MPG123_OK) {
                error_ = mpg123_strerror(handle_);
                return -1;
            }
        }
        return static_cast<int64_t>(done / frameBytes);
    }
    void closeHandle() {
        if (!handle_) return;
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }

    // A read cursor over bytes it does not own; bytes_ keeps them alive.
    struct Memory {
        const std::string* bytes;
        size_t at;
    };
    static mpg123_ssize_t readMemory(void* handle, void* out, size_t count) {
        auto* m = static_cast<Memory*>(handle);
        // With 1000 bytes and the cursor at 900, a request for 400 gets 100, and the next gets 0,
        // which the library takes as the end. The inner min stops the unsigned subtraction from
        // wrapping after a seek past the end.
        const size_t n = std::min(count, m->bytes->size() - std::min(m->at, m->bytes->size()));
        std::memcpy(out, m->bytes->data() + m->at, n);
        m->at += n;
        return static_cast<mpg123_ssize_t>(n);
    }
    // Returns the new offset as lseek does. In 1000 bytes, -128 from the end lands on 872; a
    // target before the start is refused and leaves the cursor where it was.
    static off_t seekMemory(void* handle, off_t offset, int whence) {
        auto* m = static_cast<Memory*>(handle);
        const off_t size = static_cast<off_t>(m->bytes->size());
        const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(m->at) : size;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        const off_t to = base + offset;
        if (to < 0) return -1;
        m->at = static_cast<size_t>(to);
        return to;
    }
    static constexpr size_t kMaxInMemory = 256u << 20;

    std::string path_;
    // Read-only once loaded: the reopened handles of one file's pieces share it.
    std::shared_ptr<const std::string> bytes_;
    // The mpg123 handle holds this member's address, so the reader must stay in place while the
    // handle is open.
    Memory memory_{nullptr, 0};
    mpg123_handle* handle_ = nullptr;
    int encoding_ = 0;
    // Kept as text because the handle that failed may already be gone when error() is called.
    std::string error_;
};

}  // namespace

std::unique_ptr<SoundReader> SoundReader::open(const std::string& path, std::string& why) {
    if (looksLikeMp3(path)) {
        auto mp3 = std::make_unique<Mp3Reader>();
        if (!mp3->openFile(path, why)) return nullptr;
        return mp3;
    }
    auto snd = std::make_unique<SndReader>();
    if (!snd->openFile(path, why)) return nullptr;
    return snd;
}

}  // namespace engine
