#pragma once
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 48000;
constexpr int kDrumChannel = 9;

// One MIDI note of the instrumental, in seconds.
struct NoteEvent {
    double start = 0;
    double duration = 0;
    int channel = 0;
    int key = 60;
    int velocity = 100;
};

// One sung syllable; `step` counts sixteenths from the start of the song.
struct Syllable {
    std::string text;
    int step = 0;
    int steps = 1;
    double start = 0;
    double duration = 0;
    int key = 60;
    int phrase = 0;
    bool phraseStart = false;
    bool phraseEnd = false;
};

// A note the chart can ask for: a sung syllable (player) or a note of the lead's answer.
struct ChartEvent {
    int step = 0;
    double time = 0;  // onset in seconds of audio
    double held = 0;  // how long it sounds
    int key = 60;
    int lane = 0;     // 0..3
    bool player = true;
    bool phraseStart = false;
    bool phraseEnd = false;
    int block = 0;
};

struct Block {
    std::string name;  // "intro", "verse", "chorus", "outro"
    int firstStep = 0;
    int steps = 0;
};

struct SongPlan {
    std::string id;
    int bpm = 120;
    double stepSeconds = 0.125;  // one sixteenth
    double totalSeconds = 60;
    int rootKey = 60;
    bool minor = false;
    std::vector<int> programs;  // per channel 0..3 (chords, bass, pad, lead)
    std::string voiceName = "vi";
    bool withVoice = true;
    std::vector<Block> blocks;
    std::vector<NoteEvent> notes;
    std::vector<Syllable> syllables;
    std::vector<ChartEvent> events;  // sorted by step, player before opponent
};

}  // namespace assetgen
