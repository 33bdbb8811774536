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

// A note the chart can ask for: a syllable the player sings, one the opponent sings in answer,
// or (hard only) a drum hit of the fill between phrases.
struct ChartEvent {
    int step = 0;
    int steps = 1;    // how many sixteenths it is held (a beat or more makes a long box)
    double time = 0;  // onset in seconds of audio
    double held = 0;  // how long it sounds
    int key = 60;
    int lane = 0;     // 0..3, following the phrase's contour
    bool player = true;
    bool fill = false;
    bool phraseStart = false;
    bool phraseEnd = false;
    int block = 0;
    int phrase = 0;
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
    std::string answerVoiceName = "vi";  // the opponent's voice, of the other register
    bool withVoice = true;
    std::vector<Block> blocks;
    std::vector<NoteEvent> notes;
    std::vector<Syllable> syllables;        // the player's part
    std::vector<Syllable> answerSyllables;  // the opponent's part, on the same voice track
    std::vector<ChartEvent> events;  // sorted by step, player before opponent
};

}  // namespace assetgen
