#pragma once
#include <string>

#include "tools/assetgen/Music.h"

namespace assetgen {

struct ComposeOptions {
    std::string id;
    std::string title;             // sung as the chorus hook
    bool withVoice = true;         // false: the lead plays the tune (menu music)
    double targetSeconds = 0;      // 0: chosen from the seed (60..120 s)
    bool gentle = false;           // slower, sparser (the tutorial)
};

// Writes a whole song as note events from a seed of its id: tempo, key, scale, chord
// progression, groove, instruments, the sung melody and the lead's answers.
class Composer {
public:
    static SongPlan compose(const ComposeOptions& options);
};

}  // namespace assetgen
