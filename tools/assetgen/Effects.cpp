/*
 * Keeps a fixed table of short sounds as note lists, renders each to its own WAV under the Audio
 * folder, and then composes one longer menu tune that goes through the same steps. Those steps run
 * in order: synthesise to a stereo buffer, level it to 0.8, fade the end, write the file. The name
 * list and the writer both rebuild the same table, so a clip added there appears in both. The
 * first failure stops the run and leaves the files already written in place.
 */
#include "tools/assetgen/Effects.h"

#include <functional>

#include "tools/assetgen/AudioFile.h"
#include "tools/assetgen/Composer.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/SynthRenderer.h"

namespace assetgen {
namespace {

struct Clip {
    std::string name;
    std::vector<int> programs;  // channels 0..3
    std::vector<NoteEvent> notes;
    // Set by hand to outlast the notes: the last chord of "gameOver" stops at 9.4 s, the clip at
    // 11.5 s.
    double seconds;
};

NoteEvent n(double start, double dur, int channel, int key, int velocity) { return {start, dur, channel, key, velocity}; }

std::vector<NoteEvent> run(std::initializer_list<int> keys, double gap, double dur, int channel, int velocity) {
    std::vector<NoteEvent> out;
    double t = 0;
    for (int k : keys) {
        out.push_back(n(t, dur, channel, k, velocity));
        t += gap;
    }
    return out;
}

std::vector<Clip> clips() {
    const int D = kDrumChannel;
    std::vector<Clip> c;
    c.push_back({"se_bt", {115}, {n(0, 0.08, 0, 77, 100)}, 0.3});
    c.push_back({"se_bt_ok", {12}, run({84, 91}, 0.07, 0.2, 0, 105), 0.6});
    c.push_back({"se_bt_cancel", {12}, run({79, 72}, 0.08, 0.2, 0, 100), 0.6});
    c.push_back({"clickText", {0}, {n(0, 0.05, D, 75, 85)}, 0.25});
    c.push_back({"typeText", {0}, {n(0, 0.03, D, 76, 45)}, 0.12});
    c.push_back({"confirmMenu", {9}, run({84, 88, 91, 96}, 0.06, 0.3, 0, 110), 1.0});
    for (int i = 1; i <= 3; ++i) {
        // Each variant sits a whole tone higher, with a fifth on top: i = 1 gives keys 40 and 47,
        // i = 3 gives 44 and 51.
        int key = 38 + i * 2;
        c.push_back({"missnote" + std::to_string(i), {28},
                     {n(0, 0.12, 0, key, 110), n(0, 0.12, 0, key + 7, 90), n(0, 0.1, D, 41 + i, 90)}, 0.45});
    }
    // Count-in: four ticks rising at the last, then the start.
    for (int i = 1; i <= 4; ++i)
        c.push_back({"intro" + std::to_string(i), {115}, {n(0, 0.1, 0, i == 4 ? 84 : 77, 115), n(0, 0.1, D, 37, 90)}, 0.4});
    c.push_back({"intro5", {61},
                 {n(0, 0.35, 0, 72, 115), n(0, 0.35, 0, 76, 110), n(0, 0.35, 0, 79, 110), n(0, 0.3, D, 49, 110),
                  n(0, 0.1, D, 36, 120)},
                 1.2});
    for (int i = 1; i <= 3; ++i) {
        std::vector<NoteEvent> notes = run({84, 88, 91}, 0.09, 0.5, 0, 100);
        // Star i keeps the first i notes of the run, and the drum lands with the last one kept, at
        // 0.18 s for the third star.
        notes.resize(static_cast<size_t>(i));
        notes.push_back(n(0.09 * (i - 1), 0.6, D, 81, 70));
        c.push_back({"star" + std::to_string(i), {9}, notes, 1.2});
    }
    c.push_back({"newSong", {56}, run({67, 72, 76, 79}, 0.1, 0.25, 0, 105), 1.4});
    c.push_back({"gameOverEnd", {57}, run({67, 66, 65}, 0.4, 0.35, 0, 100), 2.4});
    // Continues the 0.4 s spacing of the run (0, 0.4, 0.8) with a longer final note.
    c.back().notes.push_back(n(1.2, 0.9, 0, 64, 100));
    {
        // A slow minor cadence: Am F Dm E-Am over strings and piano.
        std::vector<NoteEvent> notes;
        const int chords[5][3] = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}, {57, 60, 64}};
        const int melody[5] = {76, 72, 69, 68, 69};
        for (int i = 0; i < 5; ++i) {
            double t = i * 1.6;
            // The first four chords stop just before the next one at 1.6 s; the last starts at 6.4
            // s and rings for 3 s.
            for (int k : chords[i]) notes.push_back(n(t, i == 4 ? 3.0 : 1.55, 1, k, 70));
            notes.push_back(n(t, 1.5, 0, melody[i], 90));
            // Two octaves below the chord's first note: 57 becomes 33.
            notes.push_back(n(t, 1.5, 2, chords[i][0] - 24, 85));
        }
        c.push_back({"gameOver", {0, 48, 32}, notes, 11.5});
    }
    return c;
}

}  // namespace

std::vector<std::string> Effects::names() {
    std::vector<std::string> out;
    for (const Clip& c : clips()) out.push_back(c.name);
    // Composed in writeAll instead of listed in the table, so its name has to be added by hand and
    // match the file written there.
    out.push_back("menuTheme");
    return out;
}

bool Effects::writeAll(const std::string& outDir, std::string& error) {
    for (const Clip& c : clips()) {
        std::vector<float> stereo;
        if (!SynthRenderer::render(c.notes, c.programs, c.seconds, stereo, error)) return false;
        AudioFile::normalize(stereo, 0.8f);
        // Very short clips fade over a third of their length, so a 0.12 s click loses 0.04 s and
        // not its whole body.
        AudioFile::fadeOut(stereo, std::min(0.15, c.seconds / 3));
        if (!AudioFile::writeWav(outDir + "/Audio/" + c.name + ".wav", stereo, error)) return false;
    }
    // The menu music: an instrumental of our own where the lead carries the tune.
    ComposeOptions menu;
    menu.id = "menuTheme";
    menu.withVoice = false;
    menu.targetSeconds = 40;
    menu.gentle = true;
    SongPlan plan = Composer::compose(menu);
    std::vector<float> stereo;
    if (!SynthRenderer::render(plan.notes, plan.programs, plan.totalSeconds, stereo, error)) return false;
    AudioFile::normalize(stereo, 0.8f);
    AudioFile::fadeOut(stereo, 1.0);
    return AudioFile::writeWav(outDir + "/Audio/menuTheme.wav", stereo, error);
}

}  // namespace assetgen
