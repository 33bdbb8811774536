// assetgen: makes the built-in songs (audio tracks and charts) and the sound clips at build time.
//   assetgen song <id> --out DIR --catalogue SongData.json [--seconds S] [--charts-only]
//   assetgen sfx --out DIR
//   assetgen art --out DIR --catalogue SongData.json [--art DIR] [--only CHARACTER]
//   assetgen roundart --out DIR --art DIR
//   assetgen promoart --out DIR --art DIR
//   assetgen songlistart --out DIR --art DIR
//   assetgen menuart --out DIR --art DIR
//   assetgen melody --out DIR --catalogue SongData.json
//   assetgen storeart --out DIR --art DIR
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/ChartWriter.h"
#include "tools/assetgen/Composer.h"
#include "tools/assetgen/art/Art.h"
#include "tools/assetgen/art/MenuArt.h"
#include "tools/assetgen/art/PromoArt.h"
#include "tools/assetgen/art/RoundArt.h"
#include "tools/assetgen/art/SongListArt.h"
#include "tools/assetgen/art/StoreArt.h"
#include "tools/assetgen/sound/AudioFile.h"
#include "tools/assetgen/sound/Effects.h"
#include "tools/assetgen/sound/MenuMelody.h"
#include "tools/assetgen/sound/SynthRenderer.h"
#include "tools/assetgen/sound/VoiceRenderer.h"

using namespace assetgen;

namespace {

// found tells a missing song from one whose optional fields are empty; the other fields mean
// nothing while it is false.
struct Entry {
    std::string id, fileId, songName, singer;
    bool hasVocal = true;
    bool found = false;
};

// Returns the first entry with this id. On failure found stays false and error says whether the
// catalogue or the song was the problem.
Entry findSong(const std::string& catalogue, const std::string& id, std::string& error) {
    Entry e;
    std::ifstream in(catalogue, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON gives a discarded value instead of a throw, so an
    // unreadable file, an empty one and a malformed one all end in the same error.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object() || !doc.contains("listSong") || !doc["listSong"].is_array()) {
        error = "cannot read catalogue " + catalogue;
        return e;
    }
    for (const auto& s : doc["listSong"]) {
        if (!s.is_object() || s.value("id", std::string()) != id) continue;
        e.id = id;
        // A missing key takes the default given here; a key that is present with another type
        // makes value() throw.
        e.fileId = s.value("fileId", std::string());
        e.songName = s.value("songName", std::string());
        e.singer = s.value("singer", std::string());
        e.hasVocal = s.value("hasVocal", true);
        e.found = true;
        return e;
    }
    error = "song " + id + " is not in " + catalogue;
    return e;
}

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    return 1;
}

// For a base of abc this writes abc.json, abc-easy.json and abc-hard.json in the Level folder.
// Only the hard chart goes through shorten. The first failure stops the loop and leaves charts
// already written in place.
int writeCharts(const SongPlan& plan, const Entry& entry, const std::string& out, const std::string& base) {
    std::string error;
    struct Variant { Difficulty d; const char* suffix; bool compact; };
    for (const Variant& v : {Variant{Difficulty::normal, "", false}, Variant{Difficulty::easy, "-easy", false},
                             Variant{Difficulty::hard, "-hard", true}}) {
        auto chart = ChartWriter::build(plan, v.d, entry.songName, entry.singer);
        if (v.compact) chart = ChartWriter::shorten(chart);
        if (!ChartWriter::write(out + "/Level/" + base + v.suffix + ".json", chart, error)) return fail(error);
    }
    return 0;
}

// Makes one song: looks it up, composes a plan, then makes audio and charts from that same plan,
// so both follow the same music. In a full run the charts come last, so a failed audio step leaves
// them untouched. Returns an exit code.
int song(const std::string& id, const std::string& out, const std::string& catalogue, double seconds, bool chartsOnly) {
    std::string error;
    Entry entry = findSong(catalogue, id, error);
    if (!entry.found) return fail(error);
    // The file name may differ from the id; without a fileId the id serves as the name.
    std::string base = entry.fileId.empty() ? entry.id : entry.fileId;
    // Ids and file names become paths: keep them inside the output folder.
    if (base.empty() || base.find('/') != std::string::npos || base.find('\\') != std::string::npos ||
        base.find("..") != std::string::npos)
        return fail("unsafe file name for song " + id);

    ComposeOptions opt;
    opt.id = entry.id;
    opt.title = entry.songName;
    opt.withVoice = entry.hasVocal;
    opt.targetSeconds = seconds;
    opt.gentle = entry.id == "tutorial";
    SongPlan plan = Composer::compose(opt);

    // Leaves before any synthesis, so existing audio files stay as they are.
    if (chartsOnly) return writeCharts(plan, entry, out, base);

    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    double renderSec = 0, voiceSec = 0;
    std::vector<float> inst;
    if (!SynthRenderer::render(plan.notes, plan.programs, plan.totalSeconds, inst, error)) return fail(error);
    // The level is set before the fade, so a peak within the last 0.8 seconds is measured at full
    // strength.
    AudioFile::normalize(inst, 0.85f);
    AudioFile::fadeOut(inst, 0.8);
    renderSec = since(t0);

    if (entry.hasVocal) {
        VoiceRenderer voice;
        if (!voice.ok() || !voice.setVoice(plan.voiceName)) return fail(voice.error());
        std::vector<float> mono;
        // Started once the first voice is set, so setting it up counts towards the total time but
        // not the voice time.
        auto tv = Clock::now();
        voice.render(plan.syllables, plan.totalSeconds, mono);
        // The opponent's answers in its own voice, on the same track between the player's lines.
        if (!plan.answerSyllables.empty()) {
            std::vector<float> answer;
            if (!voice.setVoice(plan.answerVoiceName)) return fail(voice.error());
            voice.render(plan.answerSyllables, plan.totalSeconds, answer);
            // Stops at the shorter track; an answer that runs past the end of mono is cut off
            // there.
            for (size_t i = 0; i < mono.size() && i < answer.size(); ++i) mono[i] += answer[i];
        }
        voiceSec = since(tv);
        // Levelled after mixing, as the sum of two voices can exceed either one; both get the same
        // gain and keep their balance.
        AudioFile::normalize(mono, 0.8f);
        // writeMp3 takes left and right samples in turn, so each sample is doubled: a, b becomes
        // a, a, b, b.
        std::vector<float> stereo(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) stereo[i * 2] = stereo[i * 2 + 1] = mono[i];
        // The instrumental has waited in memory until now, so a voice that cannot be set up does
        // not leave a new instrumental without its vocals.
        if (!AudioFile::writeMp3(out + "/MusicData/" + base + "_Inst.mp3", inst, error) ||
            !AudioFile::writeMp3(out + "/MusicData/" + base + "_Voices.mp3", stereo, error))
            return fail(error);
    } else {
        // No vocal track: the lead already plays the tune in the instrumental.
        if (!AudioFile::writeMp3(out + "/MusicData/" + base + ".mp3", inst, error)) return fail(error);
    }

    if (int rc = writeCharts(plan, entry, out, base)) return rc;
    std::printf("assetgen: %s  %d bpm  %.1f s of audio  (instrumental %.1f s, voice %.1f s, total %.1f s)\n",
                id.c_str(), plan.bpm, plan.totalSeconds, renderSec, voiceSec, since(t0));
    return 0;
}

}  // namespace

// Reads all arguments first and runs one command after that, so options may stand before or after
// the command. Each branch returns an exit code: 0 for success, 1 after a message from fail.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out = "assets", catalogue, cmd, id, artDir, only;
    double seconds = 0;
    bool chartsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as a word of its own. Returns false when nothing follows.
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size()) return false;
            dst = args[++i];
            return true;
        };
        std::string s;
        if (a == "--out") { if (!value(out)) return fail("--out needs a folder"); }
        else if (a == "--catalogue") { if (!value(catalogue)) return fail("--catalogue needs a file"); }
        else if (a == "--art") { if (!value(artDir)) return fail("--art needs a folder"); }
        else if (a == "--only") { if (!value(only)) return fail("--only needs a character name"); }
        else if (a == "--charts-only") chartsOnly = true;
        else if (a == "--seconds") {
            if (!value(s)) return fail("--seconds needs a number");
            // stod reads a leading number and ignores the rest, so 30s gives 30; text without one,
            // or a number out of range, throws and ends in the message.
            try { seconds = std::stod(s); } catch (...) { return fail("bad --seconds " + s); }
        }
        else if (cmd.empty()) cmd = a;
        else if (id.empty()) id = a;
        else return fail("unexpected argument " + a);
    }
    if (cmd == "song") {
        if (id.empty() || catalogue.empty()) return fail("usage: assetgen song <id> --out DIR --catalogue FILE");
        return song(id, out, catalogue, seconds, chartsOnly);
    }
    if (cmd == "sfx") {
        std::string error;
        if (!Effects::writeAll(out, error)) return fail(error);
        return 0;
    }
    if (cmd == "art") {
        if (catalogue.empty()) return fail("usage: assetgen art --out DIR --catalogue FILE [--art DIR] [--only NAME]");
        // The drawings sit beside the catalogue unless told otherwise.
        if (artDir.empty()) {
            // data/SongData.json gives data/art, a bare file name gives ./art, and a file in the
            // root folder gives /art.
            auto slash = catalogue.find_last_of('/');
            artDir = (slash == std::string::npos ? std::string(".") : catalogue.substr(0, slash)) + "/art";
        }
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!Art::writeAll(artDir, catalogue, out, only, error)) return fail(error);
        std::printf("assetgen: art in %.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return 0;
    }
    if (cmd == "promoart") {
        if (artDir.empty()) return fail("usage: assetgen promoart --out DIR --art DIR");
        std::string error;
        if (!PromoArt::writeAll(artDir, out, error)) return fail(error);
        return 0;
    }
    if (cmd == "roundart") {
        if (artDir.empty()) return fail("usage: assetgen roundart --out DIR --art DIR");
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!RoundArt::writeAll(artDir, out, error)) return fail(error);
        std::printf("assetgen: round art in %.2f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return 0;
    }
    if (cmd == "songlistart") {
        if (artDir.empty()) return fail("usage: assetgen songlistart --out DIR --art DIR");
        std::string error;
        if (!SongListArt::writeAll(artDir, out, error)) return fail(error);
        std::printf("assetgen: song list art written\n");
        return 0;
    }
    if (cmd == "menuart") {
        if (artDir.empty()) return fail("usage: assetgen menuart --out DIR --art DIR");
        std::string error;
        if (!MenuArt::writeAll(artDir, out, error)) return fail(error);
        return 0;
    }
    if (cmd == "melody") {
        if (catalogue.empty()) return fail("usage: assetgen melody --out DIR --catalogue FILE");
        std::string error;
        // The catalogue is needed just for the song's name; the id is fixed by MenuMelody.
        Entry entry = findSong(catalogue, MenuMelody::kSongId, error);
        if (!entry.found) return fail(error);
        if (!MenuMelody::write(out, entry.songName, error)) return fail(error);
        return 0;
    }
    if (cmd == "storeart") {
        if (artDir.empty()) return fail("usage: assetgen storeart --out DIR --art DIR");
        std::string error;
        if (!StoreArt::writeAll(artDir, out, error)) return fail(error);
        return 0;
    }
    // Reached with no command or with one that matched no branch above.
    return fail("usage: assetgen art --out DIR --catalogue FILE | assetgen song <id> --out DIR --catalogue FILE [--seconds S] | assetgen sfx --out DIR");
}
