#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/Music.h"

namespace assetgen {

// Renders note events offline through libfluidsynth with the General MIDI SoundFont, into
// interleaved float stereo at 48 kHz. Deterministic: the synth runs single-threaded and no
// dither is applied.
class SynthRenderer {
public:
    static std::string defaultSoundFont();
    // programs[c] is the GM program of channel c (the drum channel ignores it).
    static bool render(const std::vector<NoteEvent>& notes, const std::vector<int>& programs, double seconds,
                       std::vector<float>& stereo, std::string& error, bool reverb = true);
};

}  // namespace assetgen
