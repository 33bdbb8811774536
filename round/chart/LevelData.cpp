// A chart from its file: the header's fields, the segments and their rows, the checks on the whole.
#include "round/chart/LevelData.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "round/chart/ChartJson.h"
#include "state/config/GameConfig.h"
#include "state/files/ImageDownloader.h"

using engine::Json;

namespace {

// expandKey() first tests for exactly two characters ending in '1', so a short key of another
// shape added here would never be matched. The long names are literals, so views of them stay
// valid for the whole run.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kShortKeys{{
    {"a1", "singer"},
    {"b1", "start_time"},
    {"c1", "min_length"},
    {"d1", "max_length"},
    {"e1", "num_note"},
    {"f1", "mustHitSection"},
    {"g1", "track_1"},
    {"h1", "note_id"},
    {"i1", "sub_size_y"},
    {"k1", "size_y"},
    {"l1", "extra_notes"},
    {"n1", "length"},
    {"o1", "notes"},
    {"p1", "num"},
}};

using chartjson::Doc;
using chartjson::Kind;
using chartjson::typeName;
using chartjson::Value;

// Converting a double outside int's range is undefined in C++, so the ends are clamped before the
// cast: 3e9 gives 2147483647 and -2.9 gives -2. NaN fails both comparisons and would reach the
// cast, hence its own test.
int saturateInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d);  // drops the fraction
}

// As with saturateInt(), the range is checked before the narrowing. 1e300 becomes the largest
// float instead of infinity, so later arithmetic starts from a finite number.
float saturateFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(d)) return 0;
    if (d > kMax) return std::numeric_limits<float>::max();
    if (d < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// Lenient field reads: missing or null reads as the default; any other wrong type is a fault
// the caller decides about (a broken header refuses the chart, a broken row is skipped).
class Fields {
public:
    // Keeps references only, so both the document and the object must outlive the reader.
    Fields(const Doc& doc, const Value& obj) : doc_(doc), obj_(obj) {}

    // Reading goes on after a fault, with the default in place of the bad field. Callers can
    // therefore read all the fields they need and test ok() once, before using any of them.
    std::string problem;  // first wrongly typed field

    // Duplicates are resolved before the null test, so a key written first with a value and later
    // as null counts as missing.
    const Value* find(const char* key) const {
        const Value* v = doc_.member(obj_, key);
        return v && !v->isNull() ? v : nullptr;
    }
    int integer(const char* key) {
        const Value* v = find(key);
        if (!v) return 0;
        switch (v->kind) {
            case Kind::Unsigned:
                // Compared as 64-bit unsigned, before any narrowing: 4294967296 gives 2147483647,
                // where a plain cast would give 0.
                return v->u > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                      : static_cast<int>(v->u);
            case Kind::Integer:
                if (v->i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
                if (v->i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
                return static_cast<int>(v->i);
            case Kind::Float: return saturateInt(v->d);
            default: break;
        }
        wrong(key, *v, "a number");
        return 0;
    }
    float real(const char* key) {
        const Value* v = find(key);
        if (!v) return 0;
        if (v->isNumber()) return saturateFloat(v->number());
        wrong(key, *v, "a number");
        return 0;
    }
    bool boolean(const char* key) {
        const Value* v = find(key);
        if (!v) return false;
        if (v->kind == Kind::Boolean) return v->b;
        // Numbers are accepted as flags too: 0 is false, while 1 or 0.5 is true.
        if (v->isNumber()) return v->number() != 0;
        wrong(key, *v, "a boolean");
        return false;
    }
    std::string text(const char* key) {
        const Value* v = find(key);
        if (!v) return "";
        if (v->kind == Kind::String) return std::string(v->text());
        wrong(key, *v, "a string");
        return "";
    }
    // The array under `key`, null when missing; a value of another type is a fault.
    const Value* array(const char* key) {
        const Value* v = find(key);
        if (!v) return nullptr;
        if (v->isArray()) return v;
        wrong(key, *v, "an array");
        return nullptr;
    }
    bool ok() const { return problem.empty(); }

private:
    void wrong(const char* key, const Value& v, const char* expected) {
        if (problem.empty()) problem = std::string("\"") + key + "\" is " + typeName(v) + ", expected " + expected;
    }
    const Doc& doc_;
    const Value& obj_;
};

// Keeps a huge broken chart from flooding the log.
class Warnings {
public:
    // Holds the origin by reference, so the string has to outlive this object, whose destructor
    // still uses it.
    explicit Warnings(const std::string& origin) : origin_(origin) {}
    // The remainder is reported when the object goes out of scope, which also covers early returns
    // from parse(). With 25 problems, 20 are logged one by one and the last line speaks of 5 more.
    ~Warnings() {
        if (count_ > kShown)
            engine::Log::warning("LevelData " + origin_ + ": " + std::to_string(count_ - kShown) + " more problems");
    }
    void add(const std::string& text) {
        // The count goes up even when the text isn't logged, since the destructor needs the full
        // number.
        if (++count_ <= kShown) engine::Log::warning("LevelData " + origin_ + ": " + text);
    }

private:
    static constexpr int kShown = 20;
    const std::string& origin_;
    int count_ = 0;
};

// Where a problem is, built only when there is one to report.
std::string at(size_t s) { return "track_1[" + std::to_string(s) + "]"; }
// The indices are positions in the file, counting skipped entries, so a message can be matched to
// the JSON. For example at(2, 5, 0) gives track_1[2].notes[5][0].
std::string at(size_t s, size_t g) { return at(s) + ".notes[" + std::to_string(g) + "]"; }
std::string at(size_t s, size_t g, size_t r) { return at(s, g) + "[" + std::to_string(r) + "]"; }

struct RowPlace {
    size_t segment, group, row;
    std::string str() const { return at(segment, group, row); }
};

// Notes of a row's list; malformed ones are skipped.
std::vector<NoteInfo> readNotes(const Doc& doc, const Value& list, bool extra, const RowPlace& place,
                                const char* listName, Warnings& warn) {
    std::vector<NoteInfo> out;
    out.reserve(list.size);
    auto here = [&](size_t i) { return place.str() + "." + listName + "[" + std::to_string(i) + "]"; };
    for (size_t i = 0; i < list.size; ++i) {
        // Indexing through the document is needed because an array value holds only the position
        // of its first child and a count.
        const Value& n = doc.at(list, i);
        if (!n.isObject()) {
            warn.add(here(i) + " skipped: " + typeName(n) + " instead of a note object");
            continue;
        }
        Fields f(doc, n);
        // C++ leaves the evaluation order of these arguments open, so when two fields are wrongly
        // typed either one may be the one reported. "offset_time" is read for extra notes alone,
        // and a bad value there in a main note is no fault.
        NoteInfo note(f.integer("note_id"), f.real("vol"), f.real("start_time"), f.real("length"),
                      extra ? f.integer("offset_time") : 0, f.real("sub_size_y"));
        if (!f.ok()) {
            warn.add(here(i) + " skipped: " + f.problem);
            continue;
        }
        out.push_back(note);
    }
    return out;
}

// On false the row may be half filled and must be discarded, as readSegment() does. Faults in the
// row's own fields drop the row, while a fault in a single note drops just that note.
bool readRow(const Doc& doc, const Value& r, float speed, const RowPlace& place, Warnings& warn, ChartRow& row) {
    if (!r.isObject()) {
        warn.add(place.str() + " skipped: " + typeName(r) + " instead of a row object");
        return false;
    }
    Fields f(doc, r);
    row.num = f.integer("num");
    row.note_id = f.integer("note_id");
    row.mustHitSection = f.boolean("mustHitSection");
    row.length = f.real("length");
    row.size_y = f.real("size_y");
    row.start_time = f.real("start_time");
    // The speed isn't read from the row's JSON: it is handed down from the enclosing segment.
    row.speed = speed;
    const Value* notes = f.array("notes");
    const Value* extra = f.array("extra_notes");
    // Tested before the note lists are read, so a row that is refused anyway adds one warning and
    // not one more for each bad note.
    if (!f.ok()) {
        warn.add(place.str() + " skipped: " + f.problem);
        return false;
    }
    if (notes) row.notes = readNotes(doc, *notes, false, place, "notes", warn);
    // Three cases end here: "notes" missing or null, an empty list, and a list whose entries were
    // all skipped. Keeping such a row would break the rule that notes.front() exists, which
    // MusicController relies on when it hands groups out.
    if (row.notes.empty()) {
        // Its box would have no head note to place it by.
        warn.add(place.str() + " skipped: the row has no notes");
        return false;
    }
    // Extra notes are optional, so an empty result is kept without a warning.
    if (extra) row.extra_notes = readNotes(doc, *extra, true, place, "extra_notes", warn);
    return true;
}

// Builds a segment from the inside out: rows into groups, groups into the segment, dropping
// whatever ends up empty at each level. An empty result therefore means there is nothing to
// append.
std::optional<ChartSegment> readSegment(const Doc& doc, const Value& s, size_t si, Warnings& warn) {
    if (!s.isObject()) {
        warn.add(at(si) + " skipped: " + typeName(s) + " instead of a segment object");
        return std::nullopt;
    }
    Fields f(doc, s);
    ChartSegment seg;
    seg.start_time = f.integer("start_time");
    seg.end_time = f.integer("end_time");
    seg.speed = f.real("speed");
    seg.offset_time = f.integer("offset_time");
    // Looked up directly and not through Fields, because a value of any type is acceptable here
    // and a null is copied as null.
    if (const Value* name = doc.member(s, "segment_name")) {
        const size_t keys = doc.keysIn(*name);
        // The budget lives in the document and is shared by all segments of the chart. Comparing
        // before subtracting keeps the unsigned counter from wrapping, and a name over the budget
        // is dropped whole while its segment stays.
        if (keys <= doc.jsonKeysLeft) {
            doc.jsonKeysLeft -= keys;
            seg.segment_name = doc.toJson(*name);
        } else {
            warn.add(at(si) + ": \"segment_name\" dropped, the chart's names hold more than " +
                     std::to_string(engine::json::kMaxOrderedKeys) + " keys");
        }
    }
    const Value* groups = f.array("notes");
    if (!f.ok()) {
        warn.add(at(si) + " skipped: " + f.problem);
        return std::nullopt;
    }
    if (groups) {
        seg.notes.reserve(groups->size);
        for (size_t gi = 0; gi < groups->size; ++gi) {
            const Value& g = doc.at(*groups, gi);
            if (!g.isArray()) {
                warn.add(at(si, gi) + " skipped: " + typeName(g) + " instead of a group array");
                continue;
            }
            ChartSegment::Group group;
            group.reserve(g.size);
            for (size_t ri = 0; ri < g.size; ++ri) {
                // A new row for each entry: a refused one may be partly filled and an accepted one
                // has been moved from, so neither can be reused.
                ChartRow row;
                if (readRow(doc, doc.at(g, ri), seg.speed, {si, gi, ri}, warn, row)) group.push_back(std::move(row));
            }
            // parse() calls front() on each group that is kept, which would be undefined on an
            // empty one.
            if (group.empty()) {
                warn.add(at(si, gi) + " dropped: the group has no rows");
                continue;
            }
            seg.notes.push_back(std::move(group));
        }
    }
    if (seg.notes.empty()) {
        warn.add(at(si) + " dropped: the segment has no groups");
        return std::nullopt;
    }
    return seg;
}

// The whole file, or none with the cause.
std::optional<std::string> readChartFile(const std::string& path, std::string& cause) {
    // The error_code form doesn't throw when the size can't be read. In that case the read below
    // goes ahead and decides the outcome, with the same limit passed to it.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file isn't pulled into memory and the cause can give
    // its real size.
    if (!ec && size > LevelData::kMaxChartBytes) {
        cause = path + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(LevelData::kMaxChartBytes);
        return std::nullopt;
    }
    auto text = engine::files::readText(path, LevelData::kMaxChartBytes);
    if (!text) cause = path + " could not be read";
    return text;
}

}  // namespace

// The result views either the static table or the caller's own key, so it may live no longer than
// the text passed in. A key such as "z1" passes the shape test, isn't in the table and comes back
// unchanged.
std::string_view LevelData::expandKey(std::string_view key) {
    if (key.size() != 2 || key[1] != '1') return key;
    for (const auto& [shortKey, longKey] : kShortKeys)
        if (key == shortKey) return longKey;
    return key;
}

// The name is pasted into both the downloaded and the packaged path. Two dots in a row are refused
// wherever they stand, so "a..b" is turned down as well, while a single dot is allowed.
bool LevelData::isSafeChartName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != name.npos || name.find('\\') != name.npos || name.find('\0') != name.npos) return false;
    return name.find("..") == name.npos;
}

std::string LevelData::chartName(const std::string& levelFileName, DifficultMode mode) {
    switch (mode) {
        case DifficultMode::easy: return levelFileName + "-easy";
        case DifficultMode::hard: return levelFileName + "-hard";
        case DifficultMode::normal: break;
    }
    return levelFileName;
}

// Counts the rows that survived loading, which can be fewer than the file holds.
size_t LevelData::rowCount() const {
    size_t n = 0;
    for (const auto& s : segments)
        for (const auto& g : s.notes) n += g.size();
    return n;
}

void LevelData::clear() {
    // The assignment below resets all the members, including `loaded` and `loadError`. The id is
    // set aside first because it comes from the song and not from the chart text.
    std::string keepId = std::move(id);
    *this = LevelData();
    id = std::move(keepId);
}

bool LevelData::fail(const std::string& origin, const std::string& cause, engine::LogLevel level) {
    engine::Log::write(level, "LevelData " + origin + " not loaded: " + cause);
    // clear() must run before the cause is stored, or it would wipe it. For the same reason
    // `cause` must not refer to this object's own loadError. The constant false lets callers
    // refuse and return in one statement.
    clear();
    loadError = cause;
    return false;
}

LevelData::LevelData(const std::string& songId, const std::string& fileName) {
    id = songId;
    // Decided before any path is built from the name.
    const bool safe = isSafeChartName(fileName);
    // An unsafe name is shown escaped: it may hold NUL or control bytes.
    const std::string shown = safe ? fileName : engine::json::dump(Json(fileName));
    engine::Log::info("Load file name " + shown);
    if (!safe) {
        fail(shown, "the chart name is not a plain file name");
        return;
    }

    const std::string downloaded = "/" + fileName + ".json";
    if (ImageDownloader::isFileExist(downloaded)) {
        std::string cause;
        std::optional<std::string> text;
        if (auto path = ImageDownloader::resolve(downloaded)) text = readChartFile(*path, cause);
        // Logged as a warning at most, since the packaged chart can still be tried. A success
        // returns here and the packaged file isn't looked for.
        if (text && parse(*text, "downloaded " + fileName, engine::LogLevel::Warning)) return;
        // When the text was read but refused, the reason is in loadError. It is copied now because
        // the next attempt clears the chart.
        if (text) cause = loadError;
        engine::Log::warning("LevelData: the downloaded chart " + fileName + " is unusable (" + cause +
                             "); using the packaged one");
    }

    auto packaged = engine::Resources::current().find("Level/" + fileName, {".json", ".txt", ""});
    if (!packaged) {
        fail(fileName, "no chart Level/" + fileName + " in the packaged assets");
        return;
    }
    std::string cause;
    auto text = readChartFile(*packaged, cause);
    if (!text) {
        fail(fileName, cause);
        return;
    }
    // The result can be ignored: callers of the constructor learn the outcome from `loaded` and
    // `loadError`.
    loadFromText(*text, fileName);
}

bool LevelData::loadFromText(std::string_view text, const std::string& origin) {
    return parse(text, origin, engine::LogLevel::Error);
}

bool LevelData::parse(std::string_view text, const std::string& origin, engine::LogLevel failLevel) {
    auto refuse = [&](const std::string& cause) { return fail(origin, cause, failLevel); };
    // Cleared before anything is checked, so a second load can't mix with the first and a refusal
    // leaves nothing of the old chart.
    clear();
    // Repeated here because loadFromText() accepts text that never went through readChartFile().
    if (text.size() > kMaxChartBytes)
        return refuse(std::to_string(text.size()) + " bytes, over the limit of " + std::to_string(kMaxChartBytes));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors on some systems add it
    if (text.find_first_not_of(" \t\r\n") == text.npos) return refuse("the chart text is empty");

    // A second mark after the first is skipped too, as general JSON readers do.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // The document holds views into `text`, so both must stay alive until the end of this call.
    // What the chart keeps is copied out as numbers, strings or Json values.
    Doc doc;
    std::string error;
    bool parsed = false;
    try {
        parsed = chartjson::read(text, doc, error);
    } catch (const std::exception& e) {
        // An exception becomes an ordinary refusal with its message, and `parsed` stays false so
        // the half-built document isn't used.
        error = e.what();
    }
    if (!parsed) return refuse("invalid JSON: " + (error.empty() ? std::string("parse failed") : error));
    const Value& root = doc.root;
    if (!root.isObject()) return refuse(std::string("the chart is ") + typeName(root) + ", not an object");

    Fields f(doc, root);
    minLength = f.integer("min_length");
    maxLength = f.integer("max_length");
    songName = f.text("songName");
    singer = f.text("singer");
    numNote = f.integer("num_note");
    bpm = f.integer("bpm");
    speedOffset = f.real("speed_offset");
    // "score_star_1" decides for all three. If it is missing or null, the defaults replace the
    // other two even when they are written; if it is present, a missing "score_star_2" reads as 0.
    if (!f.find("score_star_1")) {
        scoreStar1 = GameConfig::defaultScoreStar1;
        scoreStar2 = GameConfig::defaultScoreStar2;
        scoreStar3 = GameConfig::defaultScoreStar3;
    } else {
        scoreStar1 = f.integer("score_star_1");
        scoreStar2 = f.integer("score_star_2");
        scoreStar3 = f.integer("score_star_3");
    }
    const Value* track = f.array("track_1");
    // Tested before the null check because array() also returns null for a wrong type, and this
    // order reports the more exact cause.
    if (!f.ok()) return refuse(f.problem);
    if (!track) return refuse("no \"track_1\"");

    Warnings warn(origin);
    segments.reserve(track->size);
    for (size_t si = 0; si < track->size; ++si)
        if (auto seg = readSegment(doc, doc.at(*track, si), si, warn)) segments.push_back(std::move(*seg));
    // A chart with nothing to hit would "pass" (and unlock the next story song) untouched.
    if (segments.empty() || rowCount() == 0) return refuse("no playable rows in \"track_1\"");

    // File order is kept even when times go backwards; the cursor then hands such groups out late.
    int backwards = 0;
    // The lowest float, so the first group is never counted as going backwards.
    float last = -std::numeric_limits<float>::max();
    for (const auto& s : segments)
        for (const auto& g : s.notes) {
            // Each group is compared with the one just ahead, not with the latest time so far:
            // starts of 1, 5, 2, 3 count once, for the 2. The first row's time stands for the
            // group, as it does when groups are handed out.
            if (g.front().start_time < last) ++backwards;
            last = g.front().start_time;
        }
    if (backwards > 0) warn.add(std::to_string(backwards) + " groups start before the group ahead of them");
    if (bpm <= 0) warn.add("\"bpm\" is " + std::to_string(bpm) + ": no beats will tick");
    if (numNote <= 0) {
        // The rows are all there: count them rather than spawn nothing.
        warn.add("\"num_note\" is " + std::to_string(numNote) + "; counting the chart's " +
                 std::to_string(rowCount()) + " rows instead");
        numNote = saturateInt(static_cast<double>(rowCount()));
    } else if (static_cast<size_t>(numNote) != rowCount()) {
        // A positive count that disagrees with the rows is only reported; the header's number
        // stays in force.
        warn.add("\"num_note\" is " + std::to_string(numNote) + " but the chart has " + std::to_string(rowCount()) +
                 " rows");
    }
    // Has to follow the correction of numNote above. The product is rounded down, so a fraction of
    // 0.5 with 7 notes would give 3.
    starNoteCount1 = saturateInt(std::floor(GameConfig::starFraction1 * static_cast<float>(numNote)));
    starNoteCount2 = saturateInt(std::floor(GameConfig::starFraction2 * static_cast<float>(numNote)));
    starNoteCount3 = saturateInt(std::floor(GameConfig::starFraction3 * static_cast<float>(numNote)));

    // Set last, so every refusal above leaves it false.
    loaded = true;
    return true;
}
