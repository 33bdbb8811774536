/*
 * Writes stereo float samples to MP3 or FLAC through libsndfile and shapes sample buffers in
 * place. Stereo buffers hold left and right in turn, so a frame is two floats, and seconds turn
 * into frames through kSampleRate. Both writers share one function and differ only in the format
 * they pass.
 */
#include "tools/assetgen/sound/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/assetgen/Music.h"

namespace assetgen {
namespace {

bool write(const std::string& path, const std::vector<float>& stereo, int format, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written beside the target and renamed, so an interrupted build never leaves half a file.
    std::string tmp = path + ".part";
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        double level = 0.35;  // about 160 kb/s: plenty for a phone speaker
        sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    sf_count_t frames = static_cast<sf_count_t>(stereo.size() / 2);
    sf_count_t done = sf_writef_float(f, stereo.data(), frames);
    // The encoder may hold data back until the close, so the file counts as written only when the
    // frame count and the close are both good.
    int rc = sf_close(f);
    if (done != frames || rc != 0) {
        error = "short write to " + path;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool AudioFile::writeMp3(const std::string& path, const std::vector<float>& stereo, std::string& error) {
    return write(path, stereo, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, error);
}

bool AudioFile::writeFlac(const std::string& path, const std::vector<float>& stereo, std::string& error) {
    return write(path, stereo, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, error);
}

// Scales all samples by one gain: a loudest value of 0.5 and a peak of 0.85 give 1.7. Without
// boostQuiet, samples already within the peak are left alone. Near silence is left alone too,
// which avoids dividing by zero.
void AudioFile::normalize(std::vector<float>& samples, float peak, bool boostQuiet) {
    float max = 0;
    for (float s : samples) max = std::max(max, std::fabs(s));
    if (max <= 1e-6f) return;
    if (!boostQuiet && max <= peak) return;
    float g = peak / max;
    for (float& s : samples) s *= g;
}

// Works backwards from the last frame, which becomes 0. With n of 4 the last four frames get 0.75,
// 0.5, 0.25 and 0. A track shorter than the fade fades over its whole length.
void AudioFile::fadeOut(std::vector<float>& stereo, double seconds) {
    size_t frames = stereo.size() / 2;
    size_t n = std::min(frames, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        size_t f = frames - 1 - i;
        stereo[f * 2] *= g;
        stereo[f * 2 + 1] *= g;
    }
}

void AudioFile::trimTail(std::vector<float>& stereo, float threshold, double fadeSeconds) {
    size_t frames = stereo.size() / 2, last = 0;
    for (size_t f = frames; f-- > 0;)
        if (std::fabs(stereo[f * 2]) > threshold || std::fabs(stereo[f * 2 + 1]) > threshold) {
            last = f;
            break;
        }
    // Half the fade is kept after the last loud frame: with a fade of 0.2 s and that frame at 1.0
    // s, about 1.1 s stay and the fade starts near 0.9 s.
    size_t keep = std::min(frames, last + 1 + static_cast<size_t>(fadeSeconds * kSampleRate / 2));
    stereo.resize(keep * 2);
    fadeOut(stereo, std::min(fadeSeconds, static_cast<double>(keep) / kSampleRate / 3));
}

}  // namespace assetgen
