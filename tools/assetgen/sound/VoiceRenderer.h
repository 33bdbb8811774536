#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Music.h"

namespace assetgen {

// Sings syllables: libespeak-ng speaks each one with its Vietnamese voice, librubberband tunes it
// to its note and stretches it to its length, it is laid on the song's grid, and libsoxr brings
// the track to 48 kHz. Output is mono float at 48 kHz.
class VoiceRenderer {
public:
    VoiceRenderer();
    ~VoiceRenderer();
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int speechRate() const { return espeakRate_; }  // of spoken(), in Hz

    bool setVoice(const std::string& name);
    void render(const std::vector<Syllable>& syllables, double seconds, std::vector<float>& mono);

    // The spoken syllable at the speech rate with its silences trimmed (cached per text).
    const std::vector<float>& spoken(const std::string& text);
    // Median fundamental of the voiced part, in Hz; 0 when nothing is voiced.
    static double estimatePitch(const std::vector<float>& x, int rate);

private:
    std::vector<float> sing(const std::vector<float>& speech, double f0, int key, double seconds);

    bool ok_ = false;
    std::string error_;
    int espeakRate_ = 22050;
    std::map<std::string, std::vector<float>> cache_;
    std::map<std::string, double> pitchCache_;
};

}  // namespace assetgen
