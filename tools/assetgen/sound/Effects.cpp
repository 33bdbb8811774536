#include "tools/assetgen/sound/Effects.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/Composer.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/sound/AudioFile.h"
#include "tools/assetgen/sound/SynthRenderer.h"
#include "tools/assetgen/sound/VoiceRenderer.h"

namespace assetgen {
namespace {

struct Clip {
    std::string name;
    std::vector<int> programs;  // channels 0..3
    std::vector<NoteEvent> notes;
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
        int key = 38 + i * 2;
        c.push_back({"missnote" + std::to_string(i), {28},
                     {n(0, 0.12, 0, key, 110), n(0, 0.12, 0, key + 7, 90), n(0, 0.1, D, 41 + i, 90)}, 0.45});
    }
    // The count-in's words ("intro1".."intro4") are spoken, see spokenCount(); the start is a chord.
    c.push_back({"intro5", {61},
                 {n(0, 0.35, 0, 72, 115), n(0, 0.35, 0, 76, 110), n(0, 0.35, 0, 79, 110), n(0, 0.3, D, 49, 110),
                  n(0, 0.1, D, 36, 120)},
                 1.2});
    for (int i = 1; i <= 3; ++i) {
        std::vector<NoteEvent> notes = run({84, 88, 91}, 0.09, 0.5, 0, 100);
        notes.resize(static_cast<size_t>(i));
        notes.push_back(n(0.09 * (i - 1), 0.6, D, 81, 70));
        c.push_back({"star" + std::to_string(i), {9}, notes, 1.2});
    }
    c.push_back({"newSong", {56}, run({67, 72, 76, 79}, 0.1, 0.25, 0, 105), 1.4});
    // The count sounds climb a major pentatonic scale, one step per count band.
    const int pentatonic[5] = {0, 2, 4, 7, 9};
    for (int i = 1; i <= 13; ++i) {
        const int key = 72 + 12 * ((i - 1) / 5) + pentatonic[(i - 1) % 5];
        c.push_back({"boxTrigger" + std::to_string(i), {11}, {n(0, 0.15, 0, key, 100)}, 0.4});
    }
    // A glint for a PERFECT and for each result star as it lands: high and soft, under the music.
    c.push_back({"sparkle", {10}, run({96, 103}, 0.04, 0.2, 0, 70), 0.5});
    // The results panel opening: a short rising fanfare; the revival offer: a two-note call.
    c.push_back({"resultShow", {56, 61}, run({60, 64, 67, 72}, 0.09, 0.35, 0, 100), 1.2});
    c.push_back({"revivalShow", {11}, run({76, 83, 76, 83}, 0.14, 0.12, 0, 95), 0.9});
    c.push_back({"addBallMusic", {9}, run({79, 84, 88, 91, 96}, 0.07, 0.3, 0, 105), 1.0});
    // A short loop of the menus' feel, two bars of piano over a bass.
    {
        std::vector<NoteEvent> notes;
        const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
        for (int i = 0; i < 4; ++i) {
            for (int k : chords[i]) notes.push_back(n(i * 0.75, 0.7, 0, k, 80));
            notes.push_back(n(i * 0.75, 0.7, 1, chords[i][0] - 24, 90));
        }
        c.push_back({"gameMusic", {0, 32}, notes, 3.2});
    }
    c.push_back({"gameOverEnd", {57}, run({67, 66, 65}, 0.4, 0.35, 0, 100), 2.4});
    c.back().notes.push_back(n(1.2, 0.9, 0, 64, 100));
    {
        // A slow minor cadence: Am F Dm E-Am over strings and piano.
        std::vector<NoteEvent> notes;
        const int chords[5][3] = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}, {57, 60, 64}};
        const int melody[5] = {76, 72, 69, 68, 69};
        for (int i = 0; i < 5; ++i) {
            double t = i * 1.6;
            for (int k : chords[i]) notes.push_back(n(t, i == 4 ? 3.0 : 1.55, 1, k, 70));
            notes.push_back(n(t, 1.5, 0, melody[i], 90));
            notes.push_back(n(t, 1.5, 2, chords[i][0] - 24, 85));
        }
        c.push_back({"gameOver", {0, 48, 32}, notes, 11.5});
    }
    return c;
}

// The count-in, spoken in Vietnamese over a soft tick: three, two, one, then the go that the
// last picture shows.
struct Word {
    const char* clip;
    const char* text;
};
constexpr Word kCount[] = {{"intro1", "Ba"}, {"intro2", "Hai"}, {"intro3", "Một"}, {"intro4", "Hát!"}};

// Below this a clip's tail is heard as silence under the music (about -42 dBFS); it is cut, ending in a fade.
constexpr float kSilence = 0.008f;
constexpr double kTailFade = 0.2;

bool spokenCount(const std::string& outDir, std::string& error) {
    VoiceRenderer voice;
    if (!voice.ok() || !voice.setVoice("vi+f3")) {
        error = voice.error();
        return false;
    }
    for (const Word& w : kCount) {
        const std::vector<float>& speech = voice.spoken(w.text);
        std::vector<float> mono(static_cast<size_t>(std::ceil(speech.size() * double(kSampleRate) / voice.speechRate())) + 16, 0.f);
        size_t done = 0;
        soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
        if (speech.empty() || soxr_oneshot(voice.speechRate(), kSampleRate, 1, speech.data(), speech.size(), nullptr, mono.data(), mono.size(),
                                           &done, nullptr, &q, nullptr)) {
            error = std::string("cannot speak the count word ") + w.text;
            return false;
        }
        mono.resize(done);
        std::vector<float> tick;
        if (!SynthRenderer::render({n(0, 0.05, kDrumChannel, 37, 70)}, {0}, 0.3, tick, error)) return false;
        std::vector<float> stereo(std::max(mono.size() * 2, tick.size()), 0.f);
        AudioFile::normalize(mono, 0.8f);
        for (size_t i = 0; i < mono.size(); ++i) stereo[i * 2] = stereo[i * 2 + 1] = mono[i];
        for (size_t i = 0; i < tick.size(); ++i) stereo[i] += 0.3f * tick[i];
        AudioFile::normalize(stereo, 0.8f);
        AudioFile::trimTail(stereo, kSilence, kTailFade);
        if (!AudioFile::writeFlac(outDir + "/Audio/" + w.clip + ".flac", stereo, error)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> Effects::names() {
    std::vector<std::string> out;
    for (const Clip& c : clips()) out.push_back(c.name);
    for (const Word& w : kCount) out.push_back(w.clip);
    out.push_back("menuTheme");
    return out;
}

bool Effects::writeAll(const std::string& outDir, std::string& error) {
    for (const Clip& c : clips()) {
        std::vector<float> stereo;
        if (!SynthRenderer::render(c.notes, c.programs, c.seconds, stereo, error)) return false;
        AudioFile::normalize(stereo, 0.8f);
        AudioFile::fadeOut(stereo, std::min(0.15, c.seconds / 3));
        AudioFile::trimTail(stereo, kSilence, kTailFade);
        if (!AudioFile::writeFlac(outDir + "/Audio/" + c.name + ".flac", stereo, error)) return false;
    }
    if (!spokenCount(outDir, error)) return false;
    // The menu music: an instrumental of our own where the lead carries the tune.
    ComposeOptions menu;
    menu.id = "menuTheme";
    menu.withVoice = false;
    menu.targetSeconds = 40;
    menu.gentle = true;
    SongPlan plan = Composer::compose(menu);
    std::vector<float> stereo;
    if (!SynthRenderer::render(plan.notes, plan.programs, plan.totalSeconds, stereo, error)) return false;
    // A loop of whole bars: the ring after the last bar is mixed into the first, with no fade, so
    // the restart sounds like the next bar.
    size_t bars = 0;
    for (const Block& b : plan.blocks) bars += static_cast<size_t>(b.steps);
    size_t loop = static_cast<size_t>(std::lround(static_cast<double>(bars) * plan.stepSeconds * kSampleRate));
    if (loop * 2 < stereo.size()) {
        for (size_t i = loop * 2; i < stereo.size(); ++i) stereo[i - loop * 2] += stereo[i];
        stereo.resize(loop * 2);
    }
    AudioFile::normalize(stereo, 0.8f);
    return AudioFile::writeFlac(outDir + "/Audio/menuTheme.flac", stereo, error);
}

}  // namespace assetgen
