/*
 * Sends the GSHelper requests to a loopback server and checks the bytes sent, the value handed to
 * the callback and what ends up stored. A test scripts a reply, starts a request through a fixture
 * helper, and the helper pumps app frames until the callback has filled an optional. An empty
 * optional therefore means that no callback came, while false means a reported failure. The
 * fixture redirects both the main and the backup address before any request goes out, and its
 * teardown searches the captured log of each test for private values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "state/GameStatic.h"
#include "state/backend/BackendSettings.h"
#include "state/backend/GSHelper.h"
#include "state/backend/GSRestAPI.h"
#include "state/config/GameConfig.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackBackend.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The stored chart file is compared with this text byte for byte, so the client has to save the
// reply as received rather than parse it and write it out again.
const std::string kChart = R"({"song":{"notes":[]},"bpm":120})";
const std::string kBanners =
    R"({"list":[{"gameId":"com.lumora.balladlane.Android","adsId":"b1","url":"https://x.test/a","imageUrl":"","text":"Hi"}]})";

// The log capture is declared first, so it is already recording when the server is built and
// outlives it. The client pointer is not deleted here: the component belongs to its game object,
// and a test that destroys that object must not use the pointer again.
class BackendTest : public GameTest {
protected:
    // The address override is in place before the component is added, so anything the client reads
    // on creation already points at the loopback server.
    void SetUp() override {
        GameTest::SetUp();
        GameConfig::restoreInitialValues();
        BackendSettings::setBaseUrlOverride(server.base());
        app().scenes().registerScene("S", [] {});
        app().scenes().load("S");
        step();
        client = GameObject::create("GSRestAPI")->addComponent<GSRestAPI>();
        // The backup address is separate from the override. Pointing both at one server puts both
        // kinds of request into the same record, where their order can be checked.
        client->backupServerUrl = server.base();
    }
    void TearDown() override {
        // Whatever ran, the log never shows the key, the secret or the endpoint.
        const BackendSettings s = BackendSettings::defaults();
        for (const auto& line : logs.lines()) {
            EXPECT_EQ(line.text.find(s.apiKey), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(s.credentialSecret), std::string::npos) << line.text;
            // This fixed part of the request path catches a logged endpoint even when the line
            // holds neither the key nor the secret in plain form.
            EXPECT_EQ(line.text.find("/callback/"), std::string::npos) << line.text;
        }
        // The override and the config values are static and outlast the fixture, so they are put
        // back here. BackendEndpoint, for one, expects to find an empty override.
        BackendSettings::setBaseUrlOverride("");
        GameConfig::restoreInitialValues();
        GameTest::TearDown();
    }

    // The callback writes to a local by reference, which is why the helper pumps until the value
    // is there before it returns.
    std::optional<bool> songData(const std::string& id) {
        std::optional<bool> got;
        GSHelper::Instance()->RQGetSongData(id, [&](bool ok) { got = ok; });
        pumpUntil(app(), [&] { return got.has_value(); });
        return got;
    }
    std::optional<bool> allSongs() {
        std::optional<bool> got;
        // The 5 and 7 travel as "version" and "id" in the request body.
        GSHelper::Instance()->RQGetAllSongData(5, 7, [&](bool ok) {
            // Reported before anything is stored.
            EXPECT_FALSE(Prefs::current().hasKey("song_info_s1"));
            got = ok;
        });
        pumpUntil(app(), [&] { return got.has_value(); });
        return got;
    }
    // The banner reply: none when the callback got none; unset when it never ran.
    std::optional<std::optional<BannerDataList>> banners() {
        // The outer optional says whether the callback ran and the inner one whether it received a
        // list, so a reported failure and a lost callback stay distinguishable.
        std::optional<std::optional<BannerDataList>> got;
        GSHelper::Instance()->RQGetAdsData("com.lumora.balladlane.Android", "b1", [&](auto list) { got = list; });
        pumpUntil(app(), [&] { return got.has_value(); });
        return got;
    }
    bool chartFile(const std::string& id) { return fs::exists(dataDir().path() / "data" / (id + ".json")); }

    LogCapture logs;
    LoopbackBackend server;
    GSRestAPI* client = nullptr;
};

}  // namespace

TEST(BackendEndpoint, StageAndBaseAddress) {
    // The stage appears in the host name and not in the path: key "k", stage LIVE and domain
    // "d.net" give "k.LIVE.d.net". A base address as last argument replaces scheme and host, and
    // the path stays /callback/k/c/s.
    EXPECT_EQ(GSRestAPI::endpointFor(BackendStage::LIVE, "k", "d.net", "c", "s"), "https://k.LIVE.d.net/callback/k/c/s");
    EXPECT_EQ(GSRestAPI::endpointFor(BackendStage::PREVIEW, "k", "d.net", "c", "s"),
              "https://k.PREVIEW.d.net/callback/k/c/s");
    EXPECT_EQ(GSRestAPI::endpointFor(BackendStage::LIVE, "k", "d.net", "c", "s", "http://127.0.0.1:9"),
              "http://127.0.0.1:9/callback/k/c/s");
    // A file address is refused with false, and the override stays empty.
    EXPECT_FALSE(BackendSettings::setBaseUrlOverride("file:///etc"));
    EXPECT_EQ(BackendSettings::baseUrlOverride(), "");
}

TEST_F(BackendTest, BodiesAndHeaderAreExact) {
    server.answer("get_all_song_data", {200, R"({"new_version":6,"list_songs":[],"list_ids":[]})"});
    server.answer("get_song_data", {200, kChart});
    server.answer("get_banner_ads", {200, kBanners});
    // The requests run one after another, each finished before the next starts, so the recorded
    // order matches the order of the bodies array below.
    EXPECT_EQ(allSongs(), std::optional<bool>(true));
    EXPECT_EQ(songData("s1"), std::optional<bool>(true));
    ASSERT_TRUE(banners().has_value());

    const BackendSettings s = BackendSettings::defaults();
    const std::string path = "/callback/" + s.apiKey + "/" + s.credential + "/" + s.credentialSecret;
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 3u);
    // Bodies are compared as whole strings, so key order and the absence of spaces are part of the
    // contract.
    const char* bodies[] = {R"({"get_all_song_data":true,"version":5,"id":7})", R"({"get_song_data":true,"song_id":"s1"})",
                            R"({"get_banner_ads":true,"gameId":"com.lumora.balladlane.Android","adsId":"b1"})"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].path, path);
        EXPECT_EQ(seen[i].body, bodies[i]);
        EXPECT_EQ(seen[i].contentType, "application/json;charset=utf-8");
    }
    EXPECT_TRUE(logs.contains("ALL SONG DATA DOWNLOAD parrams : " + std::string(bodies[0])));
    // The logged version is the 6 from the reply, not the 5 that was sent.
    EXPECT_TRUE(logs.contains("ALL SONG DATA DOWNLOAD new song count  : 0 new version 6"));
}

TEST_F(BackendTest, TheBackupSwitchMovesOnlyTheBannerRequest) {
    GameConfig::isUseBackupServer = 1;
    server.answerBackup({200, kBanners});
    server.answer("get_song_data", {200, kChart});
    auto got = banners();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->list.at(0).text, "Hi");
    EXPECT_EQ(songData("s1"), std::optional<bool>(true));
    auto seen = server.seen();
    // Both requests reach the same server, so the method and path tell them apart: the banner
    // turns into a GET of a fixed file, while the song request stays a POST with the flag still
    // set.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/ads_master.json");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_TRUE(client->isUseBackupServer);  // kept from the last banner request
}

TEST_F(BackendTest, BannerReplies) {
    struct Case {
        const char* what;
        LoopbackBackend::Reply reply;
        bool list;  // a list reaches the callback
    };
    // The body decides here, not the status: a 500 with a list passes and a 200 with HTML fails.
    // The cut case carries a valid list as well, but the incomplete transfer makes it a failure.
    const Case cases[] = {
        {"a list", {200, kBanners}, true},
        {"refused", {200, "No have function"}, false},
        {"empty", {200, ""}, false},
        {"an empty object", {200, "{}"}, false},
        {"a 500 holding a valid list still counts", {500, kBanners}, true},
        {"not JSON", {200, "<html>oops</html>", "text/html"}, false},
        {"cut", {200, kBanners, "application/json", true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("get_banner_ads", c.reply);
        auto got = banners();
        // The next line looks inside the outer optional, so the test has to stop here if that is
        // empty.
        ASSERT_TRUE(got.has_value()) << "no callback";
        EXPECT_EQ(got->has_value(), c.list);
    }
}

TEST_F(BackendTest, OnlyA2xxChartIsStored) {
    struct Case {
        const char* what;
        const char* id;
        LoopbackBackend::Reply reply;
        bool ok;
    };
    // Each case has its own id, so a file left by one case cannot satisfy or spoil the check of
    // another.
    const Case cases[] = {
        {"a chart", "good", {200, kChart}, true},
        {"a 500 HTML page", "err500", {500, "<html><body>Internal Server Error</body></html>", "text/html"}, false},
        {"refused", "refused", {200, "No have function"}, false},
        {"empty", "empty", {200, ""}, false},
        {"not an object", "list", {200, "[1,2,3]"}, false},
        {"cut", "cut", {200, kChart, "application/json", true}, false},
        {"an id that leaves the folder", "../escape", {200, kChart}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("get_song_data", c.reply);
        EXPECT_EQ(songData(c.id), std::optional<bool>(c.ok));
        // Success and a file on disk must go together: a failed request may not leave a partial or
        // rejected chart behind.
        EXPECT_EQ(chartFile(c.id), c.ok);
    }
    EXPECT_EQ(files::readText((dataDir().path() / "data" / "good.json").string()).value_or(""), kChart);
    // The id "../escape" would turn data/../escape.json into this path, one level above the chart
    // folder.
    EXPECT_FALSE(fs::exists(dataDir().path() / "escape.json"));
}

TEST_F(BackendTest, AllSongDataParsesBeforeItReports) {
    struct Case {
        const char* what;
        LoopbackBackend::Reply reply;
        bool ok;
        int stored;
    };
    // The storing case has to stay last. The keys it writes remain in Prefs, so a later case would
    // break both its own count and the check inside allSongs that song_info_s1 is still absent.
    const Case cases[] = {
        {"refused", {200, "No have function"}, false, 0},
        {"not an object", {200, "oops"}, false, 0},
        {"two songs, one without an id, one numeric",
         {200, R"({"new_version":9,"list_songs":[{"song_id":"s1","n":1},{"n":2},{"song_id":42}],"list_ids":[]})"},
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("get_all_song_data", c.reply);
        EXPECT_EQ(allSongs(), std::optional<bool>(c.ok));
        // Each hasKey adds 0 or 1. In the last case the entry without an id is skipped without
        // failing the rest, and the number 42 becomes the key song_info_42, which gives 2. No
        // frame is pumped in between, so storing must be finished when allSongs returns.
        int stored = Prefs::current().hasKey("song_info_s1") + Prefs::current().hasKey("song_info_42");
        EXPECT_EQ(stored, c.stored);
    }
    // The list is read with the sorted reader, so the stored entry has its keys in order.
    EXPECT_EQ(Prefs::current().getString("song_info_s1", ""), R"({"n":1,"song_id":"s1"})");
}

// A catalogue-sized list (far more than the ordered reader's 10,000 keys) is stored whole.
TEST_F(BackendTest, AllSongDataOfThousandsOfSongsIsStoredWhole) {
    // Each song has four keys, so 3000 songs make 12,000 and pass the 10,000 mark.
    constexpr int kSongs = 3000;
    std::string list;
    for (int i = 0; i < kSongs; ++i)
        list += std::string(i ? "," : "") + R"({"song_id":"n)" + std::to_string(i) +
                R"(","song_name":"Bài )" + std::to_string(i) + R"(","singer":"Ca Sĩ","version":3})";
    server.answer("get_all_song_data", {200, R"({"new_version":9,"list_songs":[)" + list + R"(],"list_ids":[]})"});
    EXPECT_EQ(allSongs(), std::optional<bool>(true));
    EXPECT_TRUE(logs.contains("new song count  : " + std::to_string(kSongs) + " new version 9"));
    // Samples the first, a middle and the last song; a list cut short would lose the last one.
    for (int i : {0, 1234, kSongs - 1}) EXPECT_TRUE(Prefs::current().hasKey("song_info_n" + std::to_string(i))) << i;
}

TEST_F(BackendTest, NoClientFailsAtOnceAndLeavesOneForNextTime) {
    destroy(client->gameObject());
    step();
    ASSERT_FALSE(GSRestAPI::Instance);
    std::optional<bool> got;
    GSHelper::Instance()->RQGetSongData("s1", [&](bool ok) { got = ok; });
    // Nothing is pumped before this check, so the callback must have run inside the call itself.
    EXPECT_EQ(got, std::optional<bool>(false));  // at once, nothing sent
    EXPECT_EQ(server.count(), 0u);
    ASSERT_TRUE(GSRestAPI::Instance);
    server.answer("get_song_data", {200, kChart});
    // The failed call left a new client that the fixture did not configure, so its address has to
    // come from the override made in SetUp.
    EXPECT_EQ(songData("s1"), std::optional<bool>(true));
}

TEST_F(BackendTest, AFailedConnectionIsLoggedWithoutTheAddress) {
    // Port 1 stands for an address where nothing answers, so the failure is in the connection and
    // there is no reply to judge.
    client->baseUrl = "http://127.0.0.1:1";
    std::optional<bool> got;
    GSHelper::Instance()->RQGetSongData("s1", [&](bool ok) { got = ok; });
    pumpUntil(app(), [&] { return got.has_value(); });
    EXPECT_EQ(got, std::optional<bool>(false));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Error While Sending: "));
    // Teardown does not look for the host, so its absence from the log is checked here.
    EXPECT_FALSE(logs.contains("127.0.0.1:1"));
}

TEST_F(BackendTest, AReplyAfterTheClientIsGoneReachesNobody) {
    server.answer("get_song_data", {200, kChart});
    int calls = 0;
    GSHelper::Instance()->RQGetSongData("late", [&](bool) { ++calls; });
    destroy(client->gameObject());
    // Waiting for the server to record the request proves that it was really sent. The extra
    // frames then give the reply time to arrive, so zero calls means it was dropped and not merely
    // late.
    pumpUntil(app(), [&] { return server.count() == 1; });
    app().runFrames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(chartFile("late"));
}
