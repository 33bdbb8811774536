/*
 * Feeds chart JSON to LevelData and checks what it keeps, what it drops and what it logs. Text
 * arrives by two routes: the constructor finds a chart by name in a download folder or the
 * packaged Level folder, while loadFromText takes the text directly. Most cases build a small
 * chart around one known row, so a surviving row or song name tells which input was used. A failed
 * load must leave an empty object with a reason in loadError, and log captures are opened before
 * the load because loading starts in the constructor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "round/chart/LevelData.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Two groups: a chord of two rows, then one long row with an extra note.
const char* kLong = R"({"songName":"Mẫu","singer":"Ca sĩ","bpm":120,"min_length":2,"max_length":9,"num_note":3,
 "speed_offset":0.5,"score_star_1":10,"score_star_2":20,"score_star_3":1000,
 "track_1":[{"start_time":0,"end_time":8000,"speed":1.5,"offset_time":0,"segment_name":"a",
  "notes":[
   [{"num":1,"note_id":0,"mustHitSection":true,"length":0,"size_y":1.6,"start_time":1.5,
     "notes":[{"note_id":0,"start_time":1.5,"vol":1,"length":0,"sub_size_y":0}],"extra_notes":[]},
    {"num":1,"note_id":3,"mustHitSection":true,"length":0,"size_y":1.6,"start_time":1.5,
     "notes":[{"note_id":3,"start_time":1.5,"vol":1,"length":0,"sub_size_y":0}],"extra_notes":[]}],
   [{"num":1,"note_id":5,"mustHitSection":false,"length":0.8,"size_y":6.4,"start_time":2.0,
     "notes":[{"note_id":5,"start_time":2.0,"vol":1,"length":0.8,"sub_size_y":0}],
     "extra_notes":[{"note_id":5,"start_time":2.4,"vol":1,"length":0,"sub_size_y":3.2,"offset_time":400}]}]]}]})";

// The same chart with every key that has a short form written short.
const char* kShort = R"({"songName":"Mẫu","a1":"Ca sĩ","bpm":120,"c1":2,"d1":9,"e1":3,
 "speed_offset":0.5,"score_star_1":10,"score_star_2":20,"score_star_3":1000,
 "g1":[{"b1":0,"end_time":8000,"speed":1.5,"offset_time":0,"segment_name":"a",
  "o1":[
   [{"p1":1,"h1":0,"f1":true,"n1":0,"k1":1.6,"b1":1.5,
     "o1":[{"h1":0,"b1":1.5,"vol":1,"n1":0,"i1":0}],"l1":[]},
    {"p1":1,"h1":3,"f1":true,"n1":0,"k1":1.6,"b1":1.5,
     "o1":[{"h1":3,"b1":1.5,"vol":1,"n1":0,"i1":0}],"l1":[]}],
   [{"p1":1,"h1":5,"f1":false,"n1":0.8,"k1":6.4,"b1":2.0,
     "o1":[{"h1":5,"b1":2.0,"vol":1,"n1":0.8,"i1":0}],
     "l1":[{"h1":5,"b1":2.4,"vol":1,"n1":0,"i1":3.2,"offset_time":400}]}]]}]})";

// A chart around one segment whose groups are `groups` (JSON text), with extra header text.
std::string chart(const std::string& groups, const std::string& header = R"("bpm":120,"num_note":1)") {
    // The header is followed directly by a comma and track_1, so it must hold at least one key and
    // must not end in a comma. The groups text may list several groups, separated by commas.
    return "{" + header + R"(,"track_1":[{"speed":1,"notes":[)" + groups + "]}]}";
}
// The smallest row the tests count as playable: it has one note. Its note_id of 2 serves as a
// marker, so tests that drop a neighbouring row can tell which one stayed.
const std::string kRow = R"({"num":1,"note_id":2,"start_time":1,"notes":[{"note_id":2,"start_time":1}]})";

// The size check is an ASSERT because the loop indexes both lists with one counter. It leaves only
// this helper on failure, so the caller goes on comparing. Floats are compared exactly, since both
// sides should decode from the same number text.
void expectSameNotes(const std::vector<NoteInfo>& a, const std::vector<NoteInfo>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].noteId, b[i].noteId);
        EXPECT_EQ(a[i].startTime, b[i].startTime);
        EXPECT_EQ(a[i].vol, b[i].vol);
        EXPECT_EQ(a[i].length, b[i].length);
        EXPECT_EQ(a[i].offsetTime, b[i].offsetTime);
        EXPECT_EQ(a[i].subSizeY, b[i].subSizeY);
    }
}

// Walks segments, groups and rows in step, checking the sizes at each level before indexing into
// both charts. A mismatch there ends the comparison instead of reading past the shorter list.
void expectSameChart(const LevelData& a, const LevelData& b) {
    EXPECT_EQ(a.songName, b.songName);
    EXPECT_EQ(a.singer, b.singer);
    EXPECT_EQ(a.bpm, b.bpm);
    EXPECT_EQ(a.minLength, b.minLength);
    EXPECT_EQ(a.maxLength, b.maxLength);
    EXPECT_EQ(a.numNote, b.numNote);
    EXPECT_EQ(a.speedOffset, b.speedOffset);
    ASSERT_EQ(a.segments.size(), b.segments.size());
    for (size_t s = 0; s < a.segments.size(); ++s) {
        const auto& sa = a.segments[s];
        const auto& sb = b.segments[s];
        EXPECT_EQ(sa.start_time, sb.start_time);
        EXPECT_EQ(sa.end_time, sb.end_time);
        EXPECT_EQ(sa.speed, sb.speed);
        EXPECT_EQ(sa.segment_name, sb.segment_name);
        ASSERT_EQ(sa.notes.size(), sb.notes.size());
        for (size_t g = 0; g < sa.notes.size(); ++g) {
            ASSERT_EQ(sa.notes[g].size(), sb.notes[g].size());
            for (size_t r = 0; r < sa.notes[g].size(); ++r) {
                const ChartRow& ra = sa.notes[g][r];
                const ChartRow& rb = sb.notes[g][r];
                EXPECT_EQ(ra.num, rb.num);
                EXPECT_EQ(ra.note_id, rb.note_id);
                EXPECT_EQ(ra.mustHitSection, rb.mustHitSection);
                EXPECT_EQ(ra.length, rb.length);
                EXPECT_EQ(ra.size_y, rb.size_y);
                EXPECT_EQ(ra.start_time, rb.start_time);
                EXPECT_EQ(ra.speed, rb.speed);
                expectSameNotes(ra.notes, rb.notes);
                expectSameNotes(ra.extra_notes, rb.extra_notes);
            }
        }
    }
}

class ChartLoaderTest : public ::testing::Test {
protected:
    // Gives each test its own empty data and asset folders and registers the services that point
    // at them. The folders are created first because the write helper opens files without making
    // directories.
    ChartLoaderTest() {
        fs::create_directories(data.path());
        fs::create_directories(assets.path() / "Level");
        app.setService(std::make_shared<engine::Paths>(data.str(), assets.str()));
        app.setService(std::make_shared<engine::Resources>(assets.str()));
    }
    // Binary mode keeps the bytes as given, so line ends, byte-order marks and broken UTF-8 reach
    // the loader unchanged. The temporary stream closes at the end of the statement, so the file
    // is complete before a load begins.
    static void write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Downloads sit directly in the data folder with a .json extension, while packaged charts sit
    // under Level with no extension. A file written with the wrong form would not stand for that
    // source.
    void download(const std::string& name, const std::string& text) { write(data.path() / (name + ".json"), text); }
    void package(const std::string& name, const std::string& text) { write(assets.path() / "Level" / name, text); }

    // Members are destroyed in reverse order, so the app and its services go before the two
    // folders they point at.
    testing_support::TempDir data;
    testing_support::TempDir assets;
    engine::App app;
};

TEST_F(ChartLoaderTest, ReadsEveryFieldOfTheChart) {
    package("song", kLong);
    // The first argument becomes the id and the second names the chart to read. They differ here
    // so that a swap would show.
    LevelData d("id-7", "song");
    ASSERT_TRUE(d.loaded) << d.loadError;
    EXPECT_EQ(d.id, "id-7");
    EXPECT_EQ(d.songName, "Mẫu");
    EXPECT_EQ(d.singer, "Ca sĩ");
    EXPECT_EQ(d.bpm, 120);
    EXPECT_EQ(d.minLength, 2);
    EXPECT_EQ(d.maxLength, 9);
    EXPECT_FLOAT_EQ(d.speedOffset, 0.5f);
    ASSERT_EQ(d.segments.size(), 1u);
    const auto& seg = d.segments[0];
    EXPECT_EQ(seg.end_time, 8000);
    EXPECT_EQ(seg.segment_name, "a");
    ASSERT_EQ(seg.notes.size(), 2u);
    ASSERT_EQ(seg.notes[0].size(), 2u);
    // The first group is a chord: two rows with the same start time, kept in file order, so index
    // 1 is the row with note 3.
    EXPECT_EQ(seg.notes[0][1].note_id, 3);
    const ChartRow& held = seg.notes[1][0];
    EXPECT_FALSE(held.mustHitSection);
    EXPECT_FLOAT_EQ(held.length, 0.8f);
    EXPECT_FLOAT_EQ(held.start_time, 2.0f);
    for (const auto& g : seg.notes)
        for (const auto& r : g) EXPECT_FLOAT_EQ(r.speed, 1.5f);  // copied from the segment
    ASSERT_EQ(held.extra_notes.size(), 1u);
    EXPECT_EQ(held.extra_notes[0].offsetTime, 400);
    EXPECT_FLOAT_EQ(held.extra_notes[0].subSizeY, 3.2f);
    // This note has no offset_time key and reads as 0, while the extra note of the same row
    // carries 400. A missing key must not pick up a neighbour's value.
    EXPECT_EQ(held.notes[0].offsetTime, 0);
    EXPECT_FALSE(held.notes[0].spawned);
}

TEST_F(ChartLoaderTest, ShortAndLongKeysLoadTheSameChart) {
    package("long", kLong);
    package("short", kShort);
    // Both charts come from different files but describe the same content. One short key can stand
    // for different long ones by place: o1 is the group list in a segment and the note list in a
    // row, and b1 is the start time of a segment, a row or a note.
    LevelData a("x", "long");
    LevelData b("x", "short");
    // Two failed loads would both be empty and compare as equal, so both must have loaded before
    // the comparison means anything.
    ASSERT_TRUE(a.loaded && b.loaded);
    expectSameChart(a, b);
}

// The first threshold decides for all three. If score_star_1 is missing or null, the defaults 10,
// 20 and 1000 apply even when the others are given. If it is present, the other two are taken from
// the chart and a missing one becomes 0, so a lone 5 gives 5, 0, 0.
TEST_F(ChartLoaderTest, StarThresholdsAndNoteCounts) {
    struct Case {
        const char* stars;
        int s1, s2, s3;
    } cases[] = {
        {"", 10, 20, 1000},
        {R"(,"score_star_1":null,"score_star_2":5)", 10, 20, 1000},
        {R"(,"score_star_2":5,"score_star_3":6)", 10, 20, 1000},
        {R"(,"score_star_1":5)", 5, 0, 0},
        {R"(,"score_star_1":1,"score_star_2":2,"score_star_3":3)", 1, 2, 3},
    };
    for (const auto& c : cases) {
        LevelData d;
        // The star text begins with its own comma because it is appended to a header that already
        // holds two keys.
        ASSERT_TRUE(d.loadFromText(chart("[" + kRow + "]", std::string(R"("bpm":120,"num_note":7)") + c.stars), "t"));
        EXPECT_EQ(d.scoreStar1, c.s1) << c.stars;
        EXPECT_EQ(d.scoreStar2, c.s2) << c.stars;
        EXPECT_EQ(d.scoreStar3, c.s3) << c.stars;
        EXPECT_EQ(d.starNoteCount1, 1);
        // The note counts follow num_note, not the score thresholds, so they are the same in each
        // case. With 7 notes the middle count is 3, which is half of 7 rounded down.
        EXPECT_EQ(d.starNoteCount2, 3);
        EXPECT_EQ(d.starNoteCount3, 7);
    }
}

// The song name in each file marks which chart was read. No hard file is written, so asking for
// hard must fail even though the normal chart of the same song exists.
TEST_F(ChartLoaderTest, DifficultyNamesPickTheirOwnChartWithoutFallback) {
    EXPECT_EQ(LevelData::chartName("bai", DifficultMode::easy), "bai-easy");
    EXPECT_EQ(LevelData::chartName("bai", DifficultMode::normal), "bai");
    EXPECT_EQ(LevelData::chartName("bai", DifficultMode::hard), "bai-hard");
    package("bai", chart("[" + kRow + "]", R"("songName":"normal","num_note":1)"));
    package("bai-easy", chart("[" + kRow + "]", R"("songName":"easy","num_note":1)"));
    EXPECT_EQ(LevelData("bai", LevelData::chartName("bai", DifficultMode::easy)).songName, "easy");
    EXPECT_EQ(LevelData("bai", LevelData::chartName("bai", DifficultMode::normal)).songName, "normal");
    EXPECT_FALSE(LevelData("bai", LevelData::chartName("bai", DifficultMode::hard)).loaded);
}

TEST_F(ChartLoaderTest, DownloadedChartWinsOverThePackagedOne) {
    package("song", chart("[" + kRow + "]", R"("songName":"packaged")"));
    // The same chart name exists in both folders, and only the song name differs, so it shows
    // which file the loader took.
    download("song", chart("[" + kRow + "]", R"("songName":"downloaded")"));
    EXPECT_EQ(LevelData("s", "song").songName, "downloaded");
}

// What every malformed input must come to: either a chart that still loads (and what it holds),
// or an empty one marked not loaded; and the log line naming the cause.
struct Malformed {
    const char* name;
    // An unset optional means the file is not written at all, while an empty string writes a file
    // with no bytes. The two inputs fail for different reasons and log different lines.
    std::optional<std::string> packaged;
    std::optional<std::string> downloaded;
    // The name asked of the loader. Files are written as "song" whatever this says, so the cases
    // with a path or a NUL in the name test the name check while a good chart is lying there.
    std::string chartName = "song";
    bool loads = false;
    const char* logged = "";
    std::function<void(const LevelData&)> check = nullptr;
};

TEST_F(ChartLoaderTest, MalformedInputs) {
    // 200 nested arrays are balanced and valid JSON, so only the depth limit can refuse them.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The empty group stands between two good ones, so dropping it must leave 2 groups and not cut
    // the list short.
    const std::string twoGroups = "[" + kRow + "],[],[" + kRow + "]";
    const Malformed cases[] = {
        {"missing file", std::nullopt, std::nullopt, "song", false, "no chart Level/song"},
        {"empty text", std::string(""), std::nullopt, "song", false, "empty"},
        {"byte-order mark", "\xEF\xBB\xBF" + std::string(kLong), std::nullopt, "song", true, "",
         [](const LevelData& d) { EXPECT_EQ(d.rowCount(), 3u); }},
        {"bad JSON", std::string(R"({"bpm":120,"track_1":[)"), std::nullopt, "song", false, "invalid JSON"},
        {"top level not an object", std::string("[1,2]"), std::nullopt, "song", false, "not an object"},
        {"header of a wrong type", chart("[" + kRow + "]", R"("bpm":"fast")"), std::nullopt, "song", false,
         "\"bpm\" is string"},
        {"track of a wrong type", std::string(R"({"bpm":1,"track_1":{}})"), std::nullopt, "song", false,
         "\"track_1\" is object"},
        {"no track", std::string(R"({"bpm":1})"), std::nullopt, "song", false, "no \"track_1\""},
        {"nested too deep", chart("[" + kRow + "]", R"("segment_name":)" + deep), std::nullopt, "song", false,
         "nested deeper"},
        {"empty group dropped", chart(twoGroups), std::nullopt, "song", true, "has no rows",
         [](const LevelData& d) { EXPECT_EQ(d.segments[0].notes.size(), 2u); }},
        {"row without notes dropped",
         chart(R"([{"num":1,"note_id":1,"start_time":0,"notes":[]},)" + kRow + "]"), std::nullopt, "song", true,
         "has no notes",
         [](const LevelData& d) {
             ASSERT_EQ(d.rowCount(), 1u);
             // The dropped row had note_id 1. Finding 2 at index 0 shows that the good row moved
             // up and no gap was left.
             EXPECT_EQ(d.segments[0].notes[0][0].note_id, 2);
         }},
        {"wrongly typed segment, group, row and note skipped",
         std::string(R"({"bpm":120,"num_note":1,"track_1":[7,{"speed":"x","notes":[]},{"notes":[{},)"
                     R"(["row",{"num":"one","notes":[{"note_id":1}]},)"
                     R"({"notes":[5,{"note_id":"a"},{"note_id":4,"start_time":3}]}]]}]})"),
         std::nullopt, "song", true, "instead of a segment object",
         [](const LevelData& d) {
             // Bad entries are skipped at each level without losing the good ones beside them. The
             // segments 7 and speed "x" go, then the group {}, the row "row" and the row with num
             // "one", and then the notes 5 and "a". What stays is a single row holding the note
             // with id 4, at index 0 throughout.
             ASSERT_EQ(d.rowCount(), 1u);
             ASSERT_EQ(d.segments[0].notes[0][0].notes.size(), 1u);
             EXPECT_EQ(d.segments[0].notes[0][0].notes[0].noteId, 4);
         }},
        {"nothing playable", chart(R"([],[{"notes":[]}])"), std::nullopt, "song", false, "no playable rows"},
        {"huge num_note saturates", chart("[" + kRow + "]", R"("bpm":120,"num_note":1e20)"), std::nullopt, "song",
         true, "\"num_note\" is 2147483647",
         [](const LevelData& d) {
             EXPECT_EQ(d.numNote, std::numeric_limits<int>::max());
             EXPECT_EQ(d.starNoteCount3, std::numeric_limits<int>::max());
             // Integer halving of 2147483647 would give 1073741823. The expected value is one
             // higher, which is what results when the count is first rounded to the float
             // 2147483648 and then halved.
             EXPECT_EQ(d.starNoteCount2, 1073741824);
         }},
        {"out-of-range numbers saturate",
         chart(R"([{"num":-99999999999,"note_id":1e300,"length":-1e300,"start_time":1,)"
               R"("notes":[{"note_id":18446744073709551615,"start_time":1e39}]}])"),
         std::nullopt, "song", true, "",
         [](const LevelData& d) {
             // Values outside the field's type stop at its nearest limit instead of wrapping. The
             // id 18446744073709551615 becomes the largest int, where a plain cut to 32 bits would
             // give -1, and 1e39 becomes the largest float instead of infinity.
             const ChartRow& r = d.segments[0].notes[0][0];
             EXPECT_EQ(r.num, std::numeric_limits<int>::min());
             EXPECT_EQ(r.note_id, std::numeric_limits<int>::max());
             EXPECT_EQ(r.length, -std::numeric_limits<float>::max());
             EXPECT_EQ(r.notes[0].noteId, std::numeric_limits<int>::max());
             EXPECT_EQ(r.notes[0].startTime, std::numeric_limits<float>::max());
         }},
        {"short key inside a value kept", chart("[" + kRow + "]", R"("songName":"a1 b1 o1","singer":"p1")"),
         std::nullopt, "song", true, "",
         [](const LevelData& d) {
             // These values look like short keys. Only keys may be expanded, so a plain text
             // replacement over the whole file would damage the song name and singer here.
             EXPECT_EQ(d.songName, "a1 b1 o1");
             EXPECT_EQ(d.singer, "p1");
         }},
        {"5e1 is a number", chart("[" + kRow + "]", R"("bpm":5e1,"num_note":1)"), std::nullopt, "song", true, "",
         [](const LevelData& d) { EXPECT_EQ(d.bpm, 50); }},
        {"times going backwards keep the file order",
         chart(R"([{"start_time":3,"notes":[{"note_id":1}]}],[{"start_time":1,"notes":[{"note_id":2}]}])"),
         std::nullopt, "song", true, "start before the group ahead",
         [](const LevelData& d) {
             // The groups start at 3 and then 1. The loader warns but does not sort, so the group
             // starting at 3 stays first.
             ASSERT_EQ(d.segments[0].notes.size(), 2u);
             EXPECT_EQ(d.segments[0].notes[0][0].start_time, 3.f);
         }},
        {"bpm of 0 warns", chart("[" + kRow + "]", R"("num_note":1)"), std::nullopt, "song", true,
         "no beats will tick"},
        {"num_note 0 counts the rows", chart("[" + kRow + "," + kRow + "],[" + kRow + "]", R"("bpm":120,"num_note":0)"),
         std::nullopt, "song", true, "\"num_note\" is 0; counting the chart's 3 rows instead",
         [](const LevelData& d) {
             // The rows are spread over two groups, two in the first and one in the second. The
             // result 3 shows that rows are counted and not groups, and that the star counts use
             // the corrected number.
             EXPECT_EQ(d.numNote, 3);
             EXPECT_EQ(d.starNoteCount3, 3);
         }},
        {"negative num_note counts the rows", chart("[" + kRow + "]", R"("bpm":120,"num_note":-4)"), std::nullopt,
         "song", true, "counting the chart's 1 rows", [](const LevelData& d) { EXPECT_EQ(d.numNote, 1); }},
        {"missing num_note counts the rows", chart("[" + kRow + "]", R"("bpm":120)"), std::nullopt, "song", true,
         "counting the chart's 1 rows", [](const LevelData& d) { EXPECT_EQ(d.numNote, 1); }},
        {"download without rows falls back to the packaged chart", std::string(kLong),
         chart(R"([],[{"notes":[]}])", R"("bpm":120,"num_note":0)"), "song", true, "no playable rows",
         [](const LevelData& d) {
             // The download parses but has no playable row, so it must not hide the packaged
             // chart. The name and the 3 notes both come from the packaged file, with nothing left
             // over from the first attempt.
             EXPECT_EQ(d.songName, "Mẫu");
             EXPECT_EQ(d.numNote, 3);
         }},
        {"name leaving the data folder", std::string(kLong), std::nullopt, "../song", false,
         "not a plain file name"},
        {"name with a slash", std::string(kLong), std::nullopt, "Level/song", false, "not a plain file name"},
        {"name with a backslash", std::string(kLong), std::nullopt, "a\\song", false, "not a plain file name"},
        {"name with NUL", std::string(kLong), std::nullopt, std::string("song\0x", 6), false,
         "not a plain file name"},
        {"corrupt download falls back to the packaged chart", std::string(kLong), std::string("{\"track_1\":[{"),
         "song", true, "downloaded chart song is unusable",
         [](const LevelData& d) { EXPECT_EQ(d.songName, "Mẫu"); }},
        {"corrupt download without a packaged chart", std::nullopt, std::string("[]"), "song", false,
         "no chart Level/song"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each case. Otherwise a chart from the case before could
        // serve as a fallback and make a failing input appear to load.
        fs::remove_all(data.path());
        fs::remove_all(assets.path() / "Level");
        fs::create_directories(data.path());
        fs::create_directories(assets.path() / "Level");
        if (c.packaged) package("song", *c.packaged);
        if (c.downloaded) download("song", *c.downloaded);
        // The capture has to exist before the next line, because the LevelData constructor reads
        // the file and logs at once.
        LogCapture log;
        LevelData d("id", c.chartName);
        EXPECT_EQ(d.loaded, c.loads) << d.loadError;
        EXPECT_TRUE(log.contains(c.logged));
        // A refused chart must leave no half-read state. Several inputs fail only after valid
        // header fields, so bpm, the note count and the name are checked as well as the segments.
        if (!c.loads) {
            EXPECT_TRUE(log.contains(LogLevel::Error, "not loaded"));
            EXPECT_FALSE(d.loadError.empty());
            EXPECT_TRUE(d.segments.empty());
            EXPECT_EQ(d.bpm, 0);
            EXPECT_EQ(d.numNote, 0);
            EXPECT_EQ(d.songName, "");
        }
        // The checks index into segments, so they run only on a loaded chart. A case that wrongly
        // fails to load is then reported by the expectation above rather than by an access to an
        // empty list.
        if (c.check && d.loaded) c.check(d);
    }
}

// The text is one byte over the limit and holds only spaces, so a parser would complain about its
// content. Logging the size instead shows that the length is checked first. The limit must hold
// for a file and for text passed in directly.
TEST_F(ChartLoaderTest, OversizedChartIsRefusedBeforeParsing) {
    package("song", std::string(LevelData::kMaxChartBytes + 1, ' '));
    LogCapture log;
    LevelData d("id", "song");
    EXPECT_FALSE(d.loaded);
    EXPECT_TRUE(log.contains(LogLevel::Error, "over the limit"));
    LevelData t;
    EXPECT_FALSE(t.loadFromText(std::string(LevelData::kMaxChartBytes + 1, ' '), "t"));
}

TEST_F(ChartLoaderTest, ReloadReplacesAnEarlierChart) {
    LevelData d;
    ASSERT_TRUE(d.loadFromText(kLong, "t"));
    // The same object is loaded twice on purpose. The failed second load must clear the first
    // chart, so a caller cannot go on with old rows under a new name.
    EXPECT_FALSE(d.loadFromText("{", "t"));
    EXPECT_TRUE(d.segments.empty());
    EXPECT_EQ(d.songName, "");
}

// The loader reads JSON itself; it must accept and decode exactly what a standard JSON reader
// does. "segment_name" is kept as written, so it shows the decoded value.
TEST_F(ChartLoaderTest, ReadsJsonLikeAStandardReader) {
    // Each entry is a piece of text spliced in as a JSON value, valid or not. The last one gives
    // its length explicitly because it contains a NUL byte, which would otherwise end the string
    // early.
    const std::string values[] = {
        // numbers
        "0", "-0", "7", "1.5", "5e1", "1E+2", "-1e-2", "0.000", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "1e-400", "-1e-400", "4.9e-324", "1e400", "-1e400",
        "1.7976931348623157e308", "1.8e308", "123456789012345678901234567890", "01", "1.", ".5", "-", "+1", "1e",
        "1e+", "0x10", "-01", "1.5e3.2", "NaN", "Infinity",
        // strings
        R"("")", R"("Mẫu")", R"("\u00e9\u1EA1")", R"("\ud83c\udfb5")", R"("\ud83c")", R"("\udfb5")",
        R"("\ud83cx")", R"("\ud83c\u0041")", R"("a\qb")", R"("\/\b\f\n\r\t\"\\")", R"("\u0000")", R"("\u12")",
        R"("\u12G4")", "\"a\x01b\"", "\"a\tb\"", "\"\x7f\"", "\"\xC3\xA9\"", "\"\xC0\xAF\"", "\"\xC3\"",
        "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xEF\xBF\xBF\"", "\"\xF0\x9F\x8E\xB5\"", "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"", "\"\xE1\xBA\"", "\"\x80\"", "\"abc", R"("abc\")",
        // literals and containers
        "true", "false", "null", "tru", "nul", "True", "[]", "{}", "[1,]", "[,1]", R"({"a":1,})", R"({"a" 1})",
        "{1:2}", "[1 2]", R"({"a":1,"b":[true,null,{"c":"d"}],"a":3})", " [ 1 , 2 ]\n", "[1]]", "{]", "\xC3\xA9",
        std::string("[1,\0]", 5)};
    const std::string row = R"({"num":1,"start_time":1,"notes":[{"note_id":2}]})";
    for (const auto& v : values) {
        SCOPED_TRACE(v);
        // The value is placed in the middle of a chart that is otherwise good, so the result
        // depends on the value alone. An open string or a surplus bracket runs into the text
        // behind it and makes the whole chart invalid.
        const std::string text = R"({"bpm":120,"num_note":1,"track_1":[{"speed":1,"segment_name":)" + v +
                                 R"(,"notes":[[)" + row + "]]}]}";
        // The standard reader judges the bare value and its verdict is the expected result, so the
        // list above needs no hand-written answers.
        const bool valid = engine::Json::accept(v);
        LogCapture log;
        LevelData d;
        EXPECT_EQ(d.loadFromText(text, "t"), valid);
        if (!valid) {
            EXPECT_TRUE(log.contains(LogLevel::Error, "invalid JSON")) << d.loadError;
            // A refused chart has no segment to look at, so the decoded value is compared only for
            // valid input.
            continue;
        }
        ASSERT_EQ(d.segments.size(), 1u);
        const engine::Json expected = engine::Json::parse(v);
        // Type and printed text are both compared, so a number kept as another kind of number is
        // noticed even if it prints the same.
        EXPECT_EQ(d.segments[0].segment_name.type(), expected.type());
        EXPECT_EQ(d.segments[0].segment_name.dump(), expected.dump());
    }
}

// Covers what may stand around the chart object. Trailing white space is accepted, but any other
// text after the object is an error. A NUL after the object ends the text, so the x behind it does
// not matter, while a NUL inside the object is an error. Repeated byte-order marks are skipped,
// but a mark cut to two bytes is refused.
TEST_F(ChartLoaderTest, WholeTextChecks) {
    struct Case {
        std::string text;
        bool loads;
    } cases[] = {
        {std::string(kLong) + " \r\n\t", true},
        {std::string(kLong) + " x", false},
        {std::string(kLong) + "{}", false},
        {std::string(kLong) + std::string("\0x", 2), true},
        {std::string("{\0}", 3), false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(kLong), true},
        {"\xEF\xBB" + std::string(kLong), false},
    };
    for (const auto& c : cases) {
        LevelData d;
        EXPECT_EQ(d.loadFromText(c.text, "t"), c.loads) << c.text.substr(c.text.size() - 4);
    }
}

// Containers may nest 32 deep, counting the chart's own object and its track.
TEST_F(ChartLoaderTest, NestingLimitIsExact) {
    // Three containers already enclose the value: the chart object, the track array and the
    // segment object. With a limit of 32, 29 arrays reach exactly 32 and load, while 30 arrays
    // make 33 and are refused.
    auto nested = [](int levels) {
        return R"({"num_note":1,"track_1":[{"segment_name":)" + std::string(levels, '[') + std::string(levels, ']') +
               R"(,"notes":[[)" + kRow + "]]}]}";
    };
    LevelData ok;
    EXPECT_TRUE(ok.loadFromText(nested(LevelData::kMaxDepth - 3), "t")) << ok.loadError;
    LevelData deep;
    EXPECT_FALSE(deep.loadFromText(nested(LevelData::kMaxDepth - 2), "t"));
    EXPECT_NE(deep.loadError.find("nested deeper"), std::string::npos) << deep.loadError;
}

TEST_F(ChartLoaderTest, SyntaxErrorsNameTheirPlace) {
    LevelData d;
    EXPECT_FALSE(d.loadFromText("{\"bpm\":120,\n \"track_1\":[}", "t"));
    // The second line starts with a space, so its opening quote is column 2, the colon 11, the
    // bracket 12 and the stray brace 13. Lines and columns both count from 1, and the place named
    // is the offending character itself.
    EXPECT_NE(d.loadError.find("line 2, column 13"), std::string::npos) << d.loadError;
}

TEST(NoteInfoTest, ConstructorsAndFlags) {
    NoteInfo n(3, 0.5f, 1.25f, 0.75f, 40, 2.f);
    EXPECT_EQ(n.noteId, 3);
    EXPECT_EQ(n.offsetTime, 40);
    EXPECT_EQ(n.subSizeY, 2.f);
    // The short constructor leaves out the last two arguments, which must then be 0 and not
    // undefined.
    NoteInfo plain(1, 1.f, 2.f, 0.f);
    EXPECT_EQ(plain.offsetTime, 0);
    EXPECT_EQ(plain.subSizeY, 0.f);
    // Both flags are raised first, so a reset that clears only one of them would be caught.
    n.spawned = n.spawnedForTest = true;
    n.ResetFlags();
    EXPECT_FALSE(n.spawned || n.spawnedForTest);
}

}  // namespace

// A segment's name is copied into the ordered JSON type, whose inserts search their object: the
// keys copied out of one chart are budgeted, so a forged name cannot stall the load.
TEST(ChartKeys, SegmentNamesOverTheKeyBudgetAreDroppedAndTheChartLoads) {
    struct Case {
        size_t keys;
        bool kept;
    };
    // The two middle cases sit on either side of the budget: exactly the maximum is kept, and one
    // key more is dropped. The last case is a very large name that must still leave a loadable
    // chart.
    const Case cases[] = {{3, true}, {engine::json::kMaxOrderedKeys, true}, {engine::json::kMaxOrderedKeys + 1, false},
                          {400000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string name = "{";
        // The keys k0, k1, k2 and so on are distinct, so none replaces another and the object
        // really holds the number of keys asked for. The comma goes before each key but the first.
        for (size_t i = 0; i < c.keys; ++i) name += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        name += "}";
        const std::string text = R"({"songName":"a","bpm":120,"num_note":1,"track_1":[{"speed":1,"segment_name":)" + name +
                                 R"(,"notes":[[{"num":1,"note_id":2,"start_time":1.5,"notes":[{"note_id":2,"start_time":1.5,"vol":1}]}]]}]})";
        engine::LogCapture log;
        LevelData chart;
        ASSERT_TRUE(chart.loadFromText(text, "keys")) << chart.loadError;
        ASSERT_EQ(chart.segments.size(), 1u);
        // Going over the budget costs only the name: the segment is still there, but its name is
        // no longer an object.
        EXPECT_EQ(chart.segments[0].segment_name.is_object(), c.kept);
        // The log line must appear exactly when the name was dropped, so a kept name that still
        // logs a drop fails as well.
        EXPECT_EQ(log.contains("\"segment_name\" dropped"), !c.kept);
    }
}
