#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Writes interleaved float stereo at 48 kHz through libsndfile.
class AudioFile {
public:
    static bool writeMp3(const std::string& path, const std::vector<float>& stereo, std::string& error);
    // Lossless: the game decodes the very samples a WAV would hold, from about half the bytes.
    static bool writeFlac(const std::string& path, const std::vector<float>& stereo, std::string& error);
    // Scales so the peak sits at `peak` (quiet material is left as it is when `boostQuiet` is false).
    static void normalize(std::vector<float>& samples, float peak, bool boostQuiet = true);
    static void fadeOut(std::vector<float>& stereo, double seconds);
    // Cuts the tail after the last sample above `threshold`, ending in a fade of `fadeSeconds`.
    static void trimTail(std::vector<float>& stereo, float threshold, double fadeSeconds);
};

}  // namespace assetgen
