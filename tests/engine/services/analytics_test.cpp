/*
 * Tests the two analytics back ends: one appends events to a file as JSON lines and reads remote
 * values from a JSON file, the other records events in memory. Events are written as they are
 * reported, but remote values become readable on a frame after initialize(), through work queued
 * on the App. That is why these tests step frames by hand and check readiness before and after
 * each step. Bad files are expected to produce log lines, never exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/io/Json.h"
#include "engine/services/Analytics.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

// Splits on raw newlines, so a record that contained an unescaped one would show up here as an
// extra line.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// dir has to stay the first member, since the initialisers of the two paths use it. The data
// folder is not created here, so FileAnalytics must make it, and the remote file exists only once
// a test writes it.
struct AnalyticsFiles {
    testing_support::TempDir dir;
    std::string events = dir.str() + "/data/analytics.jsonl";
    std::string remote = dir.str() + "/remote-config.json";
};

}  // namespace

TEST(FileAnalytics, EventsAreOneJsonObjectPerLineWithFrameTime) {
    App app;
    AnalyticsFiles f;
    FileAnalytics a(f.events, f.remote);
    // Three frames run before the first event, so the rows below share frame 3 and time 3/60 =
    // 0.05 seconds.
    app.runFrames(3);
    a.designEvent("FreePlay:PlaySong:song-1", std::nullopt);
    a.designEvent("weird \"id\"\nsecond line", 2.5);
    a.progressionEvent("Complete", "FreePlay", "song-1", "", 1234);
    a.adEvent("Show", "Interstitial", "primary", "NotMain");

    auto lines = readLines(f.events);
    ASSERT_EQ(lines.size(), 4u);  // a newline inside an id must not split its record
    std::vector<Json> rows;
    for (auto& l : lines) {
        auto j = json::parse(l);
        ASSERT_TRUE(j && j->is_object()) << l;
        EXPECT_EQ(json::getInt(*j, "frame"), 3);
        EXPECT_NEAR(json::getNumber(*j, "time"), 3.0 / 60.0, 1e-9);
        rows.push_back(*j);
    }
    EXPECT_EQ(json::getString(rows[0], "kind"), "design");
    EXPECT_EQ(json::getString(rows[0], "id"), "FreePlay:PlaySong:song-1");
    // An event without a value leaves the key out altogether, which keeps it distinct from a value
    // of 0.
    EXPECT_FALSE(rows[0].contains("value"));
    EXPECT_EQ(json::getString(rows[1], "id"), "weird \"id\"\nsecond line");
    EXPECT_DOUBLE_EQ(json::getNumber(rows[1], "value"), 2.5);
    EXPECT_EQ(json::getString(rows[2], "kind"), "progression");
    EXPECT_EQ(json::getString(rows[2], "status"), "Complete");
    EXPECT_EQ(json::getString(rows[2], "p2"), "song-1");
    EXPECT_EQ(json::getInt(rows[2], "score"), 1234);
    EXPECT_EQ(json::getString(rows[3], "kind"), "ad");
    EXPECT_EQ(json::getString(rows[3], "placement"), "NotMain");
}

TEST(FileAnalytics, UnwritableEventsFileLogsOnceAndDoesNotThrow) {
    App app;
    testing_support::TempDir dir;
    // The events path names the folder itself, so opening it for writing cannot succeed.
    FileAnalytics a(dir.str(), dir.str() + "/none.json");  // a folder, not a file
    LogCapture log;
    a.designEvent("a", std::nullopt);
    a.designEvent("b", std::nullopt);
    // Two events fail but one line is logged, so a game that reports often does not flood its log.
    EXPECT_EQ(log.count("cannot write events"), 1);
}

// The events file replaced by a link while the game runs: the next append refuses it, and
// nothing reaches the file it points to.
TEST(FileAnalytics, AnEventsFileReplacedByALinkIsNotFollowed) {
    App app;
    testing_support::TempDir dir;
    const std::string events = dir.str() + "/analytics.jsonl", elsewhere = dir.str() + "/elsewhere.txt";
    FileAnalytics a(events, dir.str() + "/none.json");
    // The first event creates the real file, so the swap below happens after the object has
    // already written once. The file is removed first because create_symlink fails on a name that
    // is taken.
    a.designEvent("before", std::nullopt);
    std::filesystem::remove(events);
    { std::ofstream(elsewhere) << ""; }
    std::filesystem::create_symlink(elsewhere, events);
    LogCapture log;
    a.designEvent("after", std::nullopt);
    EXPECT_TRUE(log.contains("a link, not a file"));
    // The target began empty, so a size of 0 shows that the second event did not land there.
    EXPECT_EQ(std::filesystem::file_size(elsewhere), 0u);
}

TEST(FileAnalytics, RemoteValuesReadyOnlyOnALaterFrame) {
    App app;
    AnalyticsFiles f;
    // Mixes JSON types because the getter returns text: 1.25 reads as "1.25" and true as "true",
    // while null gives the same empty answer as a missing key.
    writeFile(f.remote, R"({"TBTAVIDEO": "7", "DBSPEED": 1.25, "ISOPNINTU": 1, "FLAG": true, "NONE": null})");
    FileAnalytics a(f.events, f.remote);
    int updates = 0;
    a.onRemoteConfigsUpdated.subscribe([&] { ++updates; });

    app.step();
    a.initialize();
    EXPECT_TRUE(a.isInitialized());
    // initialize() finishes at once, but readiness is a separate state that arrives with the next
    // step, so callers must not treat the first as the second.
    EXPECT_FALSE(a.isRemoteConfigsReady());
    EXPECT_EQ(a.getRemoteConfigsValueAsString("TBTAVIDEO", ""), "");  // nothing before ready
    app.step();
    ASSERT_TRUE(a.isRemoteConfigsReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(a.getRemoteConfigsValueAsString("TBTAVIDEO", ""), "7");
    EXPECT_EQ(a.getRemoteConfigsValueAsString("DBSPEED", ""), "1.25");
    EXPECT_EQ(a.getRemoteConfigsValueAsString("ISOPNINTU", ""), "1");
    EXPECT_EQ(a.getRemoteConfigsValueAsString("FLAG", ""), "true");
    EXPECT_EQ(a.getRemoteConfigsValueAsString("NONE", ""), "");
    EXPECT_EQ(a.getRemoteConfigsValueAsString("MISSING", ""), "");
    // Further frames must not raise the update event again; it belongs to the moment the values
    // become ready.
    app.runFrames(3);
    EXPECT_EQ(updates, 1);
}

// Asked while a frame runs (as a component's update does), the answer still waits for the next frame.
TEST(FileAnalytics, InitializedDuringAFrameIsReadyTheFrameAfter) {
    App app;
    AnalyticsFiles f;
    writeFile(f.remote, R"({"K": "v"})");
    FileAnalytics a(f.events, f.remote);
    // Starts as true so that the test fails if the callback below never reaches its assignment.
    bool readyInAskingFrame = true;
    app.addSystem(App::Phase::Render, [&] {
        // The system runs once per frame but acts in frame 2 alone. Readiness is still false when
        // that frame ends and turns true in frame 3.
        if (app.time().frameCount != 2) return;
        a.initialize();
        app.mainQueue()->drain();  // even a drain later in the same frame must not report it
        readyInAskingFrame = a.isRemoteConfigsReady();
    });
    app.runFrames(2);
    EXPECT_FALSE(readyInAskingFrame);
    EXPECT_FALSE(a.isRemoteConfigsReady());
    app.step();
    EXPECT_TRUE(a.isRemoteConfigsReady());
}

TEST(FileAnalytics, BadRemoteFilesStayNotReady) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file at all
        const char* logged;
    };
    // The first column names the case, the last is the text the warning must hold. The last four
    // are valid JSON of the wrong shape, so parsing succeeds and the object check has to reject
    // them.
    const Case cases[] = {
        {"missing file", std::nullopt, "not available"},
        {"empty file", "", "remote configuration"},
        {"broken json", "{\"A\": ", "remote configuration"},
        {"array", "[1, 2]", "not a JSON object"},
        {"string", "\"A\"", "not a JSON object"},
        {"number", "42", "not a JSON object"},
        {"null", "null", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        AnalyticsFiles f;
        if (c.content) writeFile(f.remote, *c.content);
        FileAnalytics a(f.events, f.remote);
        int updates = 0;
        a.onRemoteConfigsUpdated.subscribe([&] { ++updates; });
        // Must exist before initialize() so that a warning logged during that call is caught as
        // well as one from a later frame.
        LogCapture log;
        a.initialize();
        app.runFrames(3);
        EXPECT_FALSE(a.isRemoteConfigsReady());
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(a.getRemoteConfigsValueAsString("A", ""), "");
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.logged));
    }
}

TEST(FileAnalytics, DestroyedBeforeTheReportIsHarmless) {
    App app;
    AnalyticsFiles f;
    writeFile(f.remote, R"({"K": "v"})");
    {
        // The inner scope destroys the object while its report is still pending and the App lives
        // on, so the queued work must not rely on the object being there.
        FileAnalytics a(f.events, f.remote);
        a.initialize();
    }
    app.runFrames(2);  // the queued report must find nothing to touch
    SUCCEED();
}

TEST(FakeAnalytics, RecordsJoinedFieldsAndServesRemoteValuesOnceReady) {
    FakeAnalytics a;
    // Calls go through the base reference, as game code would make them, while the recorded events
    // are read from the fake itself.
    Analytics& base = a;
    base.designEvent("SwapCharacter:Unlock:s1");
    base.progressionEvent("Start", "StoryMode", "week-1");
    base.progressionEvent("Complete", "FreePlay", "s1", "hard", 99);
    base.adEvent("Clicked", "Banner", "primary", "Home");
    ASSERT_EQ(a.events.size(), 4u);
    EXPECT_EQ(a.events[0].text, "SwapCharacter:Unlock:s1");
    EXPECT_EQ(a.events[1].text, "Start:StoryMode:week-1");
    // The parts are joined with colons and the score goes to value instead of the text. Missing
    // trailing parts add no colon, as "Start:StoryMode:week-1" shows above.
    EXPECT_EQ(a.events[2].text, "Complete:FreePlay:s1:hard");
    EXPECT_EQ(a.events[2].value, 99.0);
    EXPECT_EQ(a.events[3].kind, "ad");

    a.remote["MAXHEL"] = "40";
    // The entry is already in the map, yet it stays hidden until setReady(true), which also raises
    // the update event.
    EXPECT_EQ(base.getRemoteConfigsValueAsString("MAXHEL"), "");
    int updates = 0;
    a.onRemoteConfigsUpdated.subscribe([&] { ++updates; });
    a.setReady(true);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(base.getRemoteConfigsValueAsString("MAXHEL"), "40");
}
