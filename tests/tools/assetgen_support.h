/*
 * Turns the files on disk into plain values that the tests can assert on. The song list comes from
 * the source tree, while charts and audio come from the build's assets directory. A chart goes
 * through readFile, a JSON parse and expandKeys before rowsOf flattens it, and that order matters
 * because rowsOf knows only the long keys. Audio goes through envelope(), which fills an Envelope
 * that is then queried by time.
 */
#pragma once
// Helpers shared by the generated-content tests: the catalogue, chart reading in either key
// form, and a coarse loudness envelope of an audio file.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen_test {

inline std::filesystem::path buildDir() { return BALLAD_BUILD_DIR; }
inline std::filesystem::path assetsDir() { return buildDir() / "assets"; }

// A file that cannot be opened gives an empty string and no error, so callers must notice empty
// text themselves. Binary mode keeps the bytes exact for comparisons.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CatalogueSong {
    std::string id, base, songName;
    bool hasVocal = true;
};

inline std::vector<CatalogueSong> catalogue() {
    std::vector<CatalogueSong> out;
    // Parses with exceptions on, so a missing or malformed catalogue throws instead of returning
    // an empty list.
    auto doc = nlohmann::json::parse(readFile(std::filesystem::path(BALLAD_SOURCE_DIR) / "assets/SongData.json"));
    for (const auto& s : doc["listSong"]) {
        CatalogueSong c;
        c.id = s.value("id", std::string());
        std::string fileId = s.value("fileId", std::string());
        // The base names the song's files: an entry with id "a" and no fileId uses "a", and one
        // with fileId "b" uses "b".
        c.base = fileId.empty() ? c.id : fileId;
        c.hasVocal = s.value("hasVocal", true);
        c.songName = s.value("songName", std::string());
        out.push_back(c);
    }
    return out;
}

// Renames the compact keys back to the long ones (keys only).
inline nlohmann::json expandKeys(const nlohmann::json& v) {
    static const std::map<std::string, std::string> longKeys = {
        {"a1", "singer"}, {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
        {"f1", "mustHitSection"}, {"g1", "track_1"}, {"h1", "note_id"}, {"i1", "sub_size_y"}, {"k1", "size_y"},
        {"l1", "extra_notes"}, {"n1", "length"}, {"o1", "notes"}, {"p1", "num"}};
    if (v.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(expandKeys(e));
        return out;
    }
    if (!v.is_object()) return v;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = v.begin(); it != v.end(); ++it) {
        auto l = longKeys.find(it.key());
        // Keys outside the table are kept, so a chart already in long form comes out unchanged.
        // Values are only recursed into, so a string value that happens to equal a short key stays
        // as it is.
        out[l == longKeys.end() ? it.key() : l->second] = expandKeys(it.value());
    }
    return out;
}

struct Row {
    double start = 0, length = 0;
    int noteId = 0;
    bool player = false;
};

// Flattens segments and groups in file order without sorting, so callers can check that order. The
// chart is const, where operator[] needs the key to exist, so expand the keys first.
inline std::vector<Row> rowsOf(const nlohmann::json& chart) {
    std::vector<Row> rows;
    for (const auto& seg : chart["track_1"])
        for (const auto& group : seg["notes"])
            for (const auto& r : group)
                rows.push_back({r["start_time"].get<double>(), r["length"].get<double>(), r["note_id"].get<int>(),
                                r["mustHitSection"].get<bool>()});
    return rows;
}

// RMS per window of `windowSeconds`, both channels mixed.
struct Envelope {
    std::vector<double> rms;
    double window = 0.01;
    double seconds = 0;
    // Picks the nearest window: with 0.01 s windows, t = 0.026 reads index 3. Times outside the
    // recording read as silence.
    double at(double t) const {
        long i = std::lround(t / window);
        return (i >= 0 && i < static_cast<long>(rms.size())) ? rms[static_cast<size_t>(i)] : 0.0;
    }
    // Samples from a in window-sized steps; when b is before a the loop never runs and the result
    // is 0.
    double maxIn(double a, double b) const {
        double m = 0;
        for (double t = a; t <= b; t += window) m = std::max(m, at(t));
        return m;
    }
};

// Returns false and leaves env untouched if the file cannot be opened. The window must span at
// least one frame, or nothing is read.
inline bool envelope(const std::filesystem::path& file, Envelope& env, double windowSeconds = 0.01) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return false;
    env.window = windowSeconds;
    const sf_count_t win = static_cast<sf_count_t>(windowSeconds * info.samplerate);
    std::vector<float> buf(static_cast<size_t>(win * info.channels));
    sf_count_t total = 0;
    while (true) {
        sf_count_t got = sf_readf_float(f, buf.data(), win);
        if (got <= 0) break;
        double acc = 0;
        // Pools the squares of all channels instead of averaging the samples first, so opposite
        // channels do not cancel: 0.5 and -0.5 give an RMS of 0.5, not 0.
        for (sf_count_t i = 0; i < got * info.channels; ++i) acc += double(buf[static_cast<size_t>(i)]) * buf[static_cast<size_t>(i)];
        // Divides by what was really read, so a short last window is not made quieter than it is.
        env.rms.push_back(std::sqrt(acc / double(got * info.channels)));
        total += got;
    }
    sf_close(f);
    env.seconds = double(total) / info.samplerate;
    return true;
}

}  // namespace assetgen_test
