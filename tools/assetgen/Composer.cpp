/*
 * Composes a whole song from a few options: style and tempo first, then the block layout and
 * lyrics, then each block's backing, sung lines and fills, and last the change from steps to
 * seconds. Until that last pass, times are counted in sixteenth steps, so the parts stay aligned
 * whatever the tempo. The random choices draw on one generator seeded from the song's id, so
 * adding, dropping or reordering a draw changes what comes after it. Each sung phrase yields chart
 * events and either syllables or a lead melody, while lane counts carried from phrase to phrase
 * spread the notes over four lanes.
 */
#include "tools/assetgen/Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/Lyrics.h"
#include "tools/assetgen/Rng.h"

namespace assetgen {
namespace {

// These channel numbers also give the order of plan_.programs: chords, bass, pad, lead.
constexpr int kChords = 0, kBass = 1, kPad = 2, kLead = 3;
constexpr int kBlockSteps = 64;  // four bars of sixteenths

// Semitones above the root for the seven scale degrees; pitch() adds the octaves.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// Hit positions are steps within one 16-step bar. A groove that gives just the three lists keeps
// the default keys.
struct Groove {
    std::vector<int> kick, snare, hat;
    int snareKey = 38, hatKey = 42;
};

struct Note {  // in steps, before conversion to seconds
    int step, steps, channel, key, velocity;
};

// Good for one song: run() moves plan_ out, and the phrase counter, lane counts and chorus cache
// are not reset.
class Writer {
public:
    Writer(const ComposeOptions& o) : opt_(o), rng_(Rng::seedOf(o.id)) {}

    // The order matters: layout() needs stepSeconds from chooseStyle(), writeBlock() needs the
    // blocks and lyric lines from layout(), and finish() must come after the last note is added.
    SongPlan run() {
        chooseStyle();
        layout();
        for (const Block& b : plan_.blocks) writeBlock(b);
        finish();
        return std::move(plan_);
    }

private:
    // Turns a scale degree into a MIDI key. floor() keeps degrees below the root right: in major,
    // degree -1 gives octave -1 and d = 6, so rootKey - 12 + 11, one semitone under the root.
    // Truncating division would give octave 0 and index the scale at -1.
    int pitch(int degree) const {
        const auto& scale = plan_.minor ? kMinor : kMajor;
        int oct = static_cast<int>(std::floor(degree / 7.0));
        int d = degree - oct * 7;
        return plan_.rootKey + 12 * oct + scale[static_cast<size_t>(d)];
    }

    void chooseStyle() {
        plan_.id = opt_.id;
        plan_.withVoice = opt_.withVoice;
        // The tutorial's one-bar turns keep the player busy only above about 100 bpm.
        plan_.bpm = opt_.gentle ? rng_.range(104, 108) : rng_.range(80, 170);
        // A sixteenth is a quarter of a beat: at 120 bpm a step lasts 60 / 120 / 4 = 0.125 s.
        plan_.stepSeconds = 60.0 / plan_.bpm / 4.0;
        plan_.minor = rng_.chance(0.4);
        bool female = rng_.chance(0.5);
        static const std::vector<std::string> femaleVoices = {"vi+f2", "vi+f3", "vi+f4"};
        static const std::vector<std::string> maleVoices = {"vi+m1", "vi+m3", "vi"};
        plan_.voiceName = female ? rng_.pick(femaleVoices) : rng_.pick(maleVoices);
        plan_.rootKey = female ? rng_.range(53, 57) : rng_.range(45, 50);
        leadShift_ = female ? 12 : 24;
        // The opponent answers in the other register, so the two singers are told apart.
        plan_.answerVoiceName = female ? rng_.pick(maleVoices) : rng_.pick(femaleVoices);
        answerShift_ = female ? -12 : 12;
        // Added to a key that already holds answerShift_. Female player: -12 + 24 puts the lead 12
        // above the degree's own pitch; male player: 12 + 12 puts it 24 above. Both sums equal
        // leadShift_.
        answerLeadShift_ = female ? 24 : 12;

        static const std::vector<int> chordPrograms = {0, 1, 4, 24, 25, 27, 46, 5};
        static const std::vector<int> bassPrograms = {32, 33, 34, 35, 38};
        static const std::vector<int> padPrograms = {48, 49, 50, 52, 88, 89};
        static const std::vector<int> leadPrograms = {73, 71, 68, 40, 65, 56, 80, 11, 12, 75};
        plan_.programs = {rng_.pick(chordPrograms), rng_.pick(bassPrograms), rng_.pick(padPrograms),
                          rng_.pick(leadPrograms)};

        // Each progression holds scale degrees, one per bar of a four-bar block, with 0 as the
        // home chord.
        static const std::vector<std::vector<int>> majorProgs = {
            {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 5, 3, 4}, {3, 4, 0, 0}, {1, 4, 0, 5}, {0, 3, 5, 4}};
        static const std::vector<std::vector<int>> minorProgs = {
            {0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6}, {0, 5, 3, 4}, {0, 3, 6, 2}};
        const auto& progs = plan_.minor ? minorProgs : majorProgs;
        verseProg_ = rng_.pick(progs);
        chorusProg_ = rng_.pick(progs);

        int fast = plan_.bpm > 135;
        std::vector<Groove> grooves = {
            {{0, 8, 10}, {4, 12}, {0, 2, 4, 6, 8, 10, 12, 14}},                  // pop
            {{0, 4, 8, 12}, {4, 12}, {2, 6, 10, 14}, 39, 46},                    // four on the floor
            {{0, 10}, {8}, {0, 2, 4, 6, 8, 10, 12, 14}},                         // half time
            {{0, 6, 8, 14}, {3, 6, 10, 13}, {0, 2, 4, 6, 8, 10, 12, 14}, 37, 42},  // bossa
            {{0, 6, 8}, {4, 12}, {0, 2, 4, 6, 8, 10, 12, 14}, 38, 51},            // rock ride
        };
        // Above 135 bpm the bossa and rock grooves are left out and half time is listed twice, so
        // that it comes up more often. The hat is then thinned to one hit a beat, whichever groove
        // was drawn.
        groove_ = grooves[static_cast<size_t>(fast ? rng_.pick(std::vector<int>{0, 2, 2, 1}) : rng_.range(0, 4))];
        if (fast) groove_.hat = {0, 4, 8, 12};
        bassStyle_ = rng_.range(0, 3);
        chordStyle_ = rng_.range(0, 3);
        // A cell of 3 lets callRhythm() write a dotted pair, whose short note is a single step. At
        // 130 bpm that step lasts about 0.115 s, and faster songs go without it.
        maxCell_ = (plan_.bpm <= 130 && !opt_.gentle) ? 3 : 2;
    }

    void layout() {
        double target = opt_.targetSeconds > 0 ? opt_.targetSeconds
                                               : (opt_.gentle ? 62.0 + rng_.range(0, 4) : rng_.range(64, 100));
        // At 120 bpm a block lasts 8 s. A target of 80 s gives lround(78.5 / 8) - 1 = 9 vocal
        // blocks, and with intro, outro and tail the song runs 10 * 8 + 1.5 = 81.5 s.
        double blockSec = kBlockSteps * plan_.stepSeconds;
        // Intro and outro take one block together; the tail rings for about 1.5 s.
        int vocalBlocks = std::max(1, static_cast<int>(std::lround((target - 1.5) / blockSec)) - 1);
        // A length the caller asked for is just rounded to whole blocks, with at least one vocal
        // block. A drawn length is also kept between 60.5 and 119.5 s; a block lasts at most 12 s
        // (at 80 bpm), so the two loops can't undo each other.
        if (opt_.targetSeconds <= 0) {
            while ((vocalBlocks + 1) * blockSec + 1.5 < 60.5) ++vocalBlocks;
            while ((vocalBlocks + 1) * blockSec + 1.5 > 119.5) --vocalBlocks;
        }
        int step = 0;
        plan_.blocks.push_back({"intro", step, 32});
        step += 32;
        for (int i = 0; i < vocalBlocks; ++i) {
            // Sections are four blocks long: blocks 0 to 3 are verse, 4 to 7 chorus, 8 to 11 verse
            // again. writeBlock() relies on the same grouping to choose lyric lines and section
            // starts.
            bool chorus = (i / 4) % 2 == 1;
            plan_.blocks.push_back({chorus ? "chorus" : "verse", step, kBlockSteps});
            step += kBlockSteps;
        }
        plan_.blocks.push_back({"outro", step, 32});
        step += 32;
        plan_.totalSeconds = step * plan_.stepSeconds + 1.5;

        // writeBlock() indexes the verse and chorus lists with line numbers 0 to 3, so each must
        // hold at least four lines. The answers are taken modulo their count.
        verse_ = Lyrics::verse(rng_, 4);
        verse2_ = Lyrics::verse(rng_, 4);
        chorus_ = Lyrics::chorus(rng_, opt_.title.empty() ? "Bài ca" : opt_.title);
        answers_ = Lyrics::verse(rng_, 8);
    }

    const std::vector<int>& progFor(const Block& b) const { return b.name == "chorus" ? chorusProg_ : verseProg_; }

    // Velocities arrive with random offsets, so they are clamped to 1..127; in MIDI a note-on with
    // velocity 0 means note-off. The key is stored as given.
    void add(int step, int steps, int channel, int key, int velocity) {
        notes_.push_back({step, steps, channel, key, std::clamp(velocity, 1, 127)});
    }

    // Stacks thirds within the scale. Degrees may pass 6 (a chord on 6 gives 6, 8, 10), and
    // pitch() carries them into the next octave.
    std::array<int, 3> triad(int degree) const { return {degree, degree + 2, degree + 4}; }

    // Moves a key by whole octaves into lo..hi, so its note name is kept: 50 into 36..47 becomes
    // 38. The range must cover at least twelve keys, or the second loop can leave the key below
    // lo.
    int nearest(int key, int lo, int hi) const {
        while (key < lo) key += 12;
        while (key > hi) key -= 12;
        return key;
    }

    // Writes one bar of backing from an absolute step. A bar that isn't full has no snare, drum
    // fill or pad. The step counts given to drum notes don't affect their length, since finish()
    // gives percussion a fixed duration.
    void writeBar(int step, int chordDegree, bool full, bool lastOfBlock, bool sectionStart) {
        auto t = triad(chordDegree);
        int v = rng_.range(-6, 6);
        // Drums.
        {
            for (int k : groove_.kick) add(step + k, 1, kDrumChannel, 36, 100 + v);
            if (full)
                for (int s : groove_.snare) add(step + s, 1, kDrumChannel, groove_.snareKey, 92 + rng_.range(-8, 8));
            for (int h : groove_.hat) add(step + h, 1, kDrumChannel, groove_.hatKey, (h % 4 == 0 ? 70 : 52) + rng_.range(-6, 6));
            if (sectionStart) add(step, 8, kDrumChannel, 49, 96);
            // The fill climbs in velocity from 70 + 24 = 94 to 70 + 30 = 100 and sounds on top of
            // the groove. Its draw is made just for the last bar of a full block.
            if (lastOfBlock && full && rng_.chance(0.5))
                for (int s = 12; s < 16; ++s) add(step + s, 1, kDrumChannel, s % 2 ? 47 : 45, 70 + s * 2);
        }
        // Bass.
        int root = nearest(pitch(t[0]), 36, 47);
        // The range starts at the root, so the fifth lands above it whatever octave the root was
        // folded into.
        int fifth = nearest(pitch(t[2]), root, root + 11);
        switch (bassStyle_) {
            case 0: add(step, 7, kBass, root, 100); add(step + 8, 7, kBass, root, 92); break;
            case 1:
                for (int s = 0; s < 16; s += 2) add(step + s, 2, kBass, s % 4 ? root + 12 : root, s % 4 ? 80 : 100);
                break;
            case 2:
                add(step, 5, kBass, root, 100); add(step + 6, 2, kBass, fifth, 85);
                add(step + 8, 2, kBass, root, 95); add(step + 10, 3, kBass, root, 80); add(step + 14, 2, kBass, fifth, 80);
                break;
            default: {
                int third = nearest(pitch(t[1]), root, root + 11);
                int seq[4] = {root, third, fifth, third};
                for (int b = 0; b < 4; ++b) add(step + b * 4, 4, kBass, seq[b], b ? 85 : 100);
            }
        }
        // Chords.
        std::array<int, 3> keys{};
        // Each chord tone is folded on its own, so successive chords stay in one register as
        // inversions; keys[0] is the chord's root but not necessarily its lowest key.
        for (int i = 0; i < 3; ++i) keys[static_cast<size_t>(i)] = nearest(pitch(t[static_cast<size_t>(i)]), 53, 66);
        switch (chordStyle_) {
            case 0:
                for (int k : keys) add(step, 15, kChords, k, 70);
                break;
            case 1:
                for (int at : {0, 6, 8, 12})
                    for (int k : keys) add(step + at, at == 6 ? 2 : 4, kChords, k, at ? 62 : 74);
                break;
            case 2: {
                int arp[8] = {keys[0], keys[1], keys[2], keys[0] + 12, keys[2], keys[1], keys[0], keys[1]};
                // Each note lasts three steps while the next starts after two, so neighbours
                // overlap by one step.
                for (int i = 0; i < 8; ++i) add(step + i * 2, 3, kChords, arp[i], i ? 60 : 72);
                break;
            }
            default:
                for (int at : {2, 6, 10, 14})
                    for (int k : keys) add(step + at, 1, kChords, k, 66);
        }
        // Pad.
        if (full)
            for (int i = 0; i < 3; ++i) add(step, 16, kPad, nearest(pitch(t[static_cast<size_t>(i)]), 60, 72), 45);
    }

    // Three parallel lists, with steps counted from the block's start. The rhythm methods fill
    // steps and lengths; melody() or answerShape() must add one degree per step before emit()
    // reads them.
    struct Phrase {
        std::vector<int> steps, lengths, degrees;
    };

    // A sung line: `count` syllables whose last one falls on `lastStep` and is held `lastLen`
    // steps. The others run on eighths with one quarter in four (held a beat: a long note), so
    // a line mixes taps and holds; at moderate tempi one dotted pair puts a syllable on a
    // sixteenth, which only the hard chart asks for.
    Phrase callRhythm(int count, int lastStep, int lastLen) {
        // The rhythm is built back from its last syllable. With seven syllables ending on step 24,
        // six come before it: one quarter and five eighths span 4 + 10 = 14 steps, so the line
        // starts on step 10.
        Phrase p;
        int body = std::max(0, count - 1);
        std::vector<int> d(static_cast<size_t>(body), 2);
        int quarters = body / 4;
        // A draw may hit a slot that is already a quarter, so the guard ends the search after 50
        // tries, even if fewer quarters were placed.
        for (int q = 0, guard = 0; q < quarters && guard < 50; ++guard) {
            size_t i = static_cast<size_t>(rng_.range(0, body - 1));
            if (d[i] == 2) { d[i] = 4; ++q; }
        }
        if (maxCell_ >= 3 && body >= 3 && rng_.chance(0.5)) {
            size_t i = static_cast<size_t>(rng_.range(0, body - 2));
            // 3 + 1 replaces 2 + 2, so the span and the last syllable's place don't change. All
            // other lengths are even, so just the pair's second syllable falls on an odd step.
            if (d[i] == 2 && d[i + 1] == 2) { d[i] = 3; d[i + 1] = 1; }
        }
        int span = 0;
        for (int x : d) span += x;
        int at = lastStep - span;
        for (int x : d) {
            p.steps.push_back(at);
            p.lengths.push_back(x);
            at += x;
        }
        p.steps.push_back(lastStep);
        p.lengths.push_back(lastLen);
        return p;
    }

    // The tutorial's line: four syllables on the beats of one bar, sung short (taps); the last
    // one is held a beat (a long note) once the player has met a few short ones.
    Phrase gentleRhythm(int barStep, bool holdLast) {
        Phrase p;
        for (int i = 0; i < 4; ++i) {
            p.steps.push_back(barStep + i * 4);
            p.lengths.push_back(i == 3 && holdLast ? 4 : 2);
        }
        return p;
    }

    // Appends one degree per syllable. Syllables on a beat, and the last one, take a chord tone
    // near the current degree; the others move by at most two degrees, so the tune wanders but
    // keeps meeting the harmony.
    void melody(Phrase& p, const std::vector<int>& chordsByBar, int low, int high) {
        int cur = rng_.range(low + 2, low + 5);
        for (size_t i = 0; i < p.steps.size(); ++i) {
            int chord = chordsByBar[static_cast<size_t>(std::min<int>(p.steps[i] / 16, static_cast<int>(chordsByBar.size()) - 1))];
            bool strong = p.steps[i] % 4 == 0;
            bool last = i + 1 == p.steps.size();
            if (strong || last) {
                int best = cur, bestDist = 100;
                int want = cur + (last ? 0 : rng_.range(-2, 2));
                for (int o = -14; o <= 14; o += 7)
                    for (int c : triad(chord)) {
                        int d = c + o;
                        // The closing syllable may take the chord's root or third, not its fifth.
                        // On a tie the first candidate found stays: chord 4 with want 5 in 0..6
                        // offers 4 and 6, both one away, and 4 wins.
                        if (last && d != chord + o && d != chord + 2 + o) continue;
                        if (d < low || d > high) continue;
                        if (std::abs(d - want) < bestDist) { bestDist = std::abs(d - want); best = d; }
                    }
                cur = best;
            } else {
                static const std::vector<int> moves = {-1, 1, -1, 1, -2, 2, 0};
                cur = std::clamp(cur + rng_.pick(moves), low, high);
            }
            p.degrees.push_back(cur);
        }
    }

    // Lanes follow the tune: a higher note never lies left of a lower one and a repeated note
    // stays in its lane. Of the placements that keep that order, the one on the lanes least used
    // so far wins, less a little for each step of the tune that stays in its lane and for a
    // low phrase placed right: no lane gathers the notes, and the contour still shows.
    std::vector<int> contourLanes(const std::vector<int>& degrees, int low, int high, bool player) {
        std::vector<int> pitches(degrees);
        std::sort(pitches.begin(), pitches.end());
        pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
        const int k = static_cast<int>(pitches.size());
        std::vector<int> rank;
        for (int d : degrees)
            rank.push_back(static_cast<int>(std::lower_bound(pitches.begin(), pitches.end(), d) - pitches.begin()));
        auto& used = laneUse_[player ? 0 : 1];
        int least = *std::min_element(used.begin(), used.end());
        double mean = 0;
        for (int d : degrees) mean += d;
        mean /= std::max(1.0, static_cast<double>(degrees.size()));
        // Maps the phrase's mean degree onto lanes 0 to 3: a mean of 4 in 0..8 asks for a centre
        // of 1.5.
        const double wantCentre = high > low ? 3.0 * std::clamp((mean - low) / (high - low), 0.0, 1.0) : 1.5;

        std::vector<int> map(static_cast<size_t>(k), 0), best;
        double bestScore = 1e18;
        // Every non-decreasing map from the phrase's pitches to the four lanes.
        auto score = [&]() {
            double sc = 0;
            for (size_t i = 0; i < rank.size(); ++i) {
                int lane = map[static_cast<size_t>(rank[i])];
                sc += used[static_cast<size_t>(lane)] - least;
                // Two different pitches in a row on one lane cost 2, as much as putting a note on
                // a lane used twice more than the least used.
                if (i > 0 && rank[i] != rank[i - 1] && lane == map[static_cast<size_t>(rank[i - 1])]) sc += 2.0;
            }
            double centre = 0;
            for (int r : rank) centre += map[static_cast<size_t>(r)];
            centre /= std::max(1.0, static_cast<double>(rank.size()));
            // The centre term is at most 0.25 * 3 = 0.75 while the rest of the score is a whole
            // number, so it just settles ties between placements that are otherwise equal.
            return sc + 0.25 * std::abs(centre - wantCentre);
        };
        // Starting each lane from the previous pitch's lane keeps the map non-decreasing. With k
        // distinct pitches there are (k+1)(k+2)(k+3)/6 maps, 120 for seven, so trying them all is
        // cheap. The strict comparison in the walk keeps the first of equal scores.
        std::function<void(int, int)> walk = [&](int at, int from) {
            if (at == k) {
                double sc = score();
                if (sc < bestScore) { bestScore = sc; best = map; }
                return;
            }
            for (int lane = from; lane < 4; ++lane) {
                map[static_cast<size_t>(at)] = lane;
                walk(at + 1, lane);
            }
        };
        walk(0, 0);
        std::vector<int> lanes;
        for (int r : rank) {
            int lane = best[static_cast<size_t>(r)];
            lanes.push_back(lane);
            // Counted once the whole phrase is placed, so the next phrase of the same singer sees
            // it; the order of emit() calls therefore shapes the lanes.
            ++used[static_cast<size_t>(lane)];
        }
        return lanes;
    }

    // One line's notes as chart events (and, with a voice, as syllables of its singer).
    void emit(const Phrase& p, const Line& line, size_t firstSyllable, int blockStep, int block, bool player, int keyShift,
              int low, int high) {
        // Ids start at 1 and are shared by both singers and the fills, so no two phrases are
        // grouped together by the chart writer.
        int phraseId = ++phraseCount_;
        std::vector<int> lanes = contourLanes(p.degrees, low, high, player);
        for (size_t i = 0; i < p.steps.size(); ++i) {
            int step = blockStep + p.steps[i];
            int key = pitch(p.degrees[i]) + keyShift;
            ChartEvent e;
            e.step = step;
            e.steps = p.lengths[i];
            e.key = key;
            e.lane = lanes[i];
            e.player = player;
            e.phraseStart = i == 0;
            e.phraseEnd = i + 1 == p.steps.size();
            e.block = block;
            e.phrase = phraseId;
            e.held = p.lengths[i];  // steps for now
            events_.push_back(e);
            // Without a voice the lead instrument carries both singers' tunes and no syllables are
            // made.
            if (!plan_.withVoice) {
                add(step, p.lengths[i], kLead, (player ? key + leadShift_ - 12 : key + leadShift_), player ? 96 : 88);
                continue;
            }
            Syllable s;
            // A phrase with more notes than the line has syllables repeats the last one. The line
            // must not be empty, or size() - 1 wraps round.
            s.text = line[std::min(firstSyllable + i, line.size() - 1)];
            s.step = step;
            s.steps = p.lengths[i];
            s.key = key;
            s.phrase = phraseId;
            s.phraseStart = e.phraseStart;
            s.phraseEnd = e.phraseEnd;
            (player ? syllables_ : answerSyllables_).push_back(s);
            // The lead doubles the opponent's answer softly, an octave up, as it did alone before.
            if (!player) add(step, p.lengths[i], kLead, key + answerLeadShift_, 58);
        }
    }

    // Hard's fill: taps on the groove's kicks and snares in the last half bar, after the
    // opponent's held note has ended.
    void addFills(const Block& b, int block) {
        std::vector<int> hits(groove_.kick);
        hits.insert(hits.end(), groove_.snare.begin(), groove_.snare.end());
        std::sort(hits.begin(), hits.end());
        // A kick and a snare on the same step make one tap.
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        for (int h : hits) {
            // The answer's last note starts on step 48 and lasts 6, so it ends on 54. Hits from 8
            // on land at 48 + 8 = 56 or later: kicks 0, 8, 10 with snares 4, 12 give taps on 56,
            // 58 and 60.
            if (h < 8 || h % 2) continue;  // on the eighth grid
            ChartEvent e;
            e.step = b.firstStep + 48 + h;
            e.steps = 1;
            e.held = 1;
            e.key = 0;
            e.lane = 0;  // chosen by the chart writer, which knows the lane counts
            e.player = true;
            e.fill = true;
            e.block = block;
            e.phrase = ++phraseCount_;
            events_.push_back(e);
        }
    }

    // Writes the backing for every bar, then, for a verse or chorus, the player's line, the
    // opponent's answer and the fills. The answer is shaped from the player's degrees, so the
    // player's phrase has to be ready first.
    void writeBlock(const Block& b) {
        const auto& prog = progFor(b);
        int bars = b.steps / 16;
        bool full = b.name == "verse" || b.name == "chorus";
        for (int i = 0; i < bars; ++i) {
            // The outro plays the progression's fourth chord and then comes home to degree 0;
            // other blocks go through the progression bar by bar.
            int degree = b.name == "outro" ? (i == 0 ? prog[3 % prog.size()] : 0) : prog[static_cast<size_t>(i) % prog.size()];
            // The song's last bar is one chord held for its full length, without the groove.
            if (b.name == "outro" && i == 1) {
                for (int k : {36, 49}) add(b.firstStep + i * 16, 16, kDrumChannel, k, 100);
                auto t = triad(0);
                for (int c : t) add(b.firstStep + i * 16, 16, kChords, nearest(pitch(c), 53, 66), 70);
                for (int c : t) add(b.firstStep + i * 16, 16, kPad, nearest(pitch(c), 60, 72), 50);
                add(b.firstStep + i * 16, 16, kBass, nearest(pitch(0), 36, 47), 100);
                continue;
            }
            writeBar(b.firstStep + i * 16, degree, full || b.name == "outro", i == bars - 1,
                     i == 0 && full && vocalIndex_ % 4 == 0);
        }
        if (!full) return;

        // Which lyric line this block sings: verses take fresh lines the second time round.
        int idx = vocalIndex_++;
        int section = idx / 4, lineNo = idx % 4;
        bool chorus = b.name == "chorus";
        // Choruses fall on odd sections, so verses see sections 0, 2, 4: sections 0 and 4 sing
        // verse_, section 2 sings verse2_.
        const Line& line = chorus ? chorus_[static_cast<size_t>(lineNo)]
                                  : (section % 4 == 0 ? verse_ : verse2_)[static_cast<size_t>(lineNo)];
        const Line& answerLine = answers_[static_cast<size_t>(idx) % answers_.size()];
        int low = chorus ? 2 : 0, high = chorus ? 8 : 6;
        std::vector<int> barChords = {prog[0], prog[1 % prog.size()], prog[2 % prog.size()], prog[3 % prog.size()]};

        if (opt_.gentle) {
            // The tutorial trades one bar each: the player sings four syllables, the opponent
            // answers with four, twice per block, so the player is never idle for long.
            for (int half = 0; half < 2; ++half) {
                int bar = half * 32;
                // Each half block emits two phrases, so the count reaches 4 after the first vocal
                // block: that block is all taps, and later player lines end on a hold.
                Phrase p = gentleRhythm(bar, phraseCount_ >= 4);
                melody(p, barChords, low, high);
                // The second half sings the line's last four syllables. Six syllables give 0 to 3,
                // then 2 to 5, so the middle two are heard twice; a line of four or fewer starts
                // over.
                size_t first = half == 0 ? 0 : (line.size() > 4 ? line.size() - 4 : 0);
                emit(p, line, first, b.firstStep, idx, true, 0, 0, 8);
                Phrase a = gentleRhythm(bar + 16, false);
                // Three steps stay under the four the chart writer needs for a long box, so the
                // answer remains all taps.
                a.lengths.back() = 3;
                answerShape(p, a);
                emit(a, answerLine, 0, b.firstStep, idx, false, answerShift_, alow_, ahigh_);
            }
            return;
        }

        Phrase p;
        // The cache keeps rhythm and degrees but not lanes: emit() places the repeat anew from the
        // current lane counts.
        auto cached = chorusCache_.find(lineNo);
        if (chorus && cached != chorusCache_.end()) {
            p = cached->second;  // a chorus sounds the same each time
        } else {
            p = callRhythm(static_cast<int>(line.size()), 24, 6);
            melody(p, barChords, low, high);
            if (chorus) chorusCache_[lineNo] = p;
        }
        // Lanes are judged against 0..8 in verse and chorus alike, so the chorus, sung in 2..8,
        // tends to sit further right.
        emit(p, line, 0, b.firstStep, idx, true, 0, 0, 8);

        // The answer: the opponent sings the phrase's shape backwards in the next two bars.
        Phrase a = callRhythm(std::min<int>(rng_.range(4, 7), static_cast<int>(answerLine.size())), 48, 6);
        // With at most seven syllables ending on step 48, the answer starts no earlier than step
        // 34, after the player's last note has ended on step 30.
        answerShape(p, a);
        emit(a, answerLine, 0, b.firstStep, idx, false, answerShift_, alow_, ahigh_);
        addFills(b, idx);
    }

    // Walks the player's degrees from the end, starting over if the answer is longer, and shifts
    // each by up to one degree. The last note is snapped to degree 0 or 4 of its octave, so 5
    // becomes 0 or 4. The player's phrase must have at least one degree, as its count is the
    // divisor.
    void answerShape(const Phrase& p, Phrase& a) {
        std::vector<int> rev(p.degrees.rbegin(), p.degrees.rend());
        a.degrees.clear();
        for (size_t i = 0; i < a.steps.size(); ++i) {
            int d = rev[i % rev.size()] + (i + 1 == a.steps.size() ? 0 : rng_.range(-1, 1));
            if (i + 1 == a.steps.size()) d = (d / 7) * 7 + (rng_.chance(0.5) ? 0 : 4);
            a.degrees.push_back(d);
        }
    }

    // Must run once: it overwrites each event's held, a step count until then, with seconds.
    void finish() {
        double st = plan_.stepSeconds;
        for (const Note& n : notes_) {
            NoteEvent e;
            e.start = n.step * st;
            // Percussion rings by itself; melodic notes leave a small gap for articulation.
            e.duration = n.channel == kDrumChannel ? 0.1 : std::max(0.05, n.steps * st - 0.02);
            e.channel = n.channel;
            e.key = n.key;
            e.velocity = n.velocity;
            plan_.notes.push_back(e);
        }
        for (auto* part : {&syllables_, &answerSyllables_})
            for (Syllable& s : *part) {
                s.start = s.step * st;
                // Leaves 35 ms between syllables but never less than 80 ms of sound: at 120 bpm
                // two steps give 0.25 - 0.035 = 0.215 s. The events' held uses the same formula,
                // so chart and voice agree.
                s.duration = std::max(0.08, s.steps * st - 0.035);
                (part == &syllables_ ? plan_.syllables : plan_.answerSyllables).push_back(s);
            }
        for (ChartEvent& e : events_) {
            e.time = e.step * st;
            e.held = std::max(0.08, e.held * st - 0.035);
        }
        // The chart writer takes a phrase's first and last notes by their position in the list, so
        // events must be in time order. On a shared step the player's come first.
        std::stable_sort(events_.begin(), events_.end(), [](const ChartEvent& a, const ChartEvent& b) {
            if (a.step != b.step) return a.step < b.step;
            return a.player && !b.player;
        });
        plan_.events = std::move(events_);
    }

    ComposeOptions opt_;
    Rng rng_;
    SongPlan plan_;
    std::vector<int> verseProg_, chorusProg_;
    Groove groove_;
    int bassStyle_ = 0, chordStyle_ = 0, maxCell_ = 3, leadShift_ = 12;
    std::vector<Line> verse_, verse2_, chorus_;
    std::map<int, Phrase> chorusCache_;
    std::vector<Line> answers_;
    // vocalIndex_ counts verse and chorus blocks, leaving out intro and outro; phraseCount_ is the
    // last phrase id given out.
    int vocalIndex_ = 0, phraseCount_ = 0;
    std::array<std::array<int, 4>, 2> laneUse_{};  // player, opponent
    // alow_ and ahigh_ guide the lane centre of the opponent's phrases; they don't limit the
    // degrees.
    int answerShift_ = 0, answerLeadShift_ = 12, alow_ = -3, ahigh_ = 10;
    std::vector<Note> notes_;
    std::vector<Syllable> syllables_, answerSyllables_;
    std::vector<ChartEvent> events_;
};

}  // namespace

SongPlan Composer::compose(const ComposeOptions& options) { return Writer(options).run(); }

}  // namespace assetgen
