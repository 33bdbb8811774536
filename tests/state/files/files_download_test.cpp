/*
 * Runs the download helpers and the network probe against a real HTTP server on the loopback
 * interface, with files going to a temporary folder. The server answers on its own thread while
 * the app is stepped by hand, so tests start a request and then pump frames until its result
 * shows. Covered are the outcome reported to callbacks, what ends up on disk, the log lines, and
 * the temporary runner object that carries a request. The probe's counting rule is also tested
 * directly, without any network.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "framework/timing/CoroutinerInstance.h"
#include "state/files/ImageDownloader.h"
#include "state/files/NetworkConnectionStatus.h"
#include "tests/support/TestApp.h"

namespace fs = std::filesystem;

namespace {

// A 2 by 3 picture with 4 bytes per pixel, 24 bytes in all. Tests recognise it after a round trip
// by its width of 2.
std::string pngBytes() {
    engine::Image pic;
    pic.width = 2;
    pic.height = 3;
    pic.rgba.assign(2 * 3 * 4, 90);
    return engine::encodePng(pic).value();
}

// Serves a chart, a real picture, a false picture and a 404 page for as long as the object lives.
class LoopbackServer {
public:
    LoopbackServer() {
        svr_.Get("/chart.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"notes":[1,2]})", "application/json");
        });
        svr_.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(pngBytes(), "image/png"); });
        // The content type claims a picture but the body is not one, so a downloader that trusted
        // the header would store it.
        svr_.Get("/fake.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "image/png"); });
        svr_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        svr_.set_keep_alive_max_count(1);  // no idle connection holds up stop()
        // Binding happens on this thread, before the server thread starts, so port is set by the
        // time anyone calls url().
        port = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() before the loop runs would be lost and join() would hang.
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        // stop() makes the listen loop return so that join() can finish. Destroying a thread that
        // is still joinable would end the process.
        svr_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int port = 0;

private:
    httplib::Server svr_;
    std::thread thread_;
};

class DownloadTest : public ::testing::Test {
protected:
    // Both folders given to Paths are the temporary one, so relative download targets land in dir.
    // Http is given the app's main queue, and the tests wait for its answers by stepping the app.
    DownloadTest() {
        app.setService(std::make_shared<engine::Paths>(dir.str(), dir.str()));
        app.setService(std::make_shared<engine::Http>(app.mainQueue()));
    }
    // Loopback replies take real time while frames are virtual: step until the condition holds.
    // The wall-clock bound only keeps a broken build from hanging.
    bool pump(const std::function<bool()>& cond) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            app.step();
        }
        return true;
    }
    // Runs a download with a callback; answers what the callback got (none when never called).
    std::optional<bool> fetch(const std::string& url, const std::string& path, const std::string& type) {
        // Stays empty until the callback runs, which keeps "never called" apart from "called with
        // false".
        std::optional<bool> got;
        int calls = 0;
        ImageDownloader::download(url, path, type, [&](bool ok) {
            got = ok;
            ++calls;
        });
        EXPECT_FALSE(got) << "answered inside the call";
        pump([&] { return got.has_value(); });
        // Extra frames give a mistaken second callback the chance to be counted. Zero calls pass
        // the check below, since the empty result already reports them to the caller.
        app.runFrames(2);
        EXPECT_LE(calls, 1);
        return got;
    }
    std::string file(const std::string& name) {
        return engine::files::readText((dir.path() / name).string()).value_or("<none>");
    }

    // Declared first and so destroyed last: the folder outlives the server and the app that use
    // it.
    testing_support::TempDir dir;
    engine::App app;
    LoopbackServer server;
};

TEST_F(DownloadTest, EveryOutcomeReachesTheCallback) {
    // The failures cover each stage: refused scheme, refused target, unknown type, no connection,
    // an error status, and a body that is not a picture.
    struct Case {
        std::string url;
        const char* path;
        const char* type;
        bool ok;
        std::string why;  // the error line of a failure says this
    };
    const std::string pic = pngBytes();
    const std::vector<Case> cases = {
        {server.url("/chart.json"), "songs/a.json", "json", true, ""},
        {server.url("/pic.png"), "banners/b.png", "image", true, ""},
        {server.url("/missing"), "c.json", "json", false, "HTTP status 404"},
        {server.url("/fake.png"), "d.png", "image", false, "nothing stored for " + server.url("/fake.png")},
        {server.url("/chart.json"), "e.json", "movie", false, "unknown download type: movie"},
        {"http://127.0.0.1:1/chart.json", "f.json", "json", false, "connect"},  // nobody listening
        {"file:///etc/hostname", "g.json", "json", false, "only http and https downloads are allowed"},
        {server.url("/chart.json"), "../h.json", "json", false, "download target refused: ../h.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " -> " + c.path);
        engine::LogCapture log;
        // Comparing optionals makes a callback that never came fail as well, rather than pass for
        // a failed download.
        EXPECT_EQ(fetch(c.url, c.path, c.type), std::optional<bool>(c.ok));
        if (c.ok) {
            EXPECT_TRUE(log.contains("Downloaded finish" + (dir.path() / c.path).string()));
        } else {
            // A failed download must leave nothing at its target, not even an empty file.
            EXPECT_FALSE(fs::exists(dir.path() / c.path));
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.why));
        }
    }
    EXPECT_EQ(file("songs/a.json"), R"({"notes":[1,2]})");
    auto stored = engine::decodePng(file("banners/b.png"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 2);
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "h.json"));
}

TEST_F(DownloadTest, ExistingFileIsReplacedWithCallbackAndKeptWithout) {
    std::ofstream(dir.path() / "with.json") << "old";
    std::ofstream(dir.path() / "without.json") << "old";
    EXPECT_EQ(fetch(server.url("/chart.json"), "with.json", "json"), std::optional<bool>(true));
    EXPECT_EQ(file("with.json"), R"({"notes":[1,2]})");

    engine::LogCapture log;
    // Without a callback the returned request is the one thing to wait on.
    auto request = ImageDownloader::download(server.url("/chart.json"), "without.json", "json");
    ASSERT_TRUE(pump([&] { return request->done; }));
    // Keeping the existing file still counts as success, so ok does not tell a caller that new
    // content was written.
    EXPECT_TRUE(request->ok);
    EXPECT_EQ(file("without.json"), "old");
    EXPECT_TRUE(log.contains("File exists :: " + (dir.path() / "without.json").string()));

    auto fresh = ImageDownloader::download(server.url("/chart.json"), "fresh.json", "json");
    ASSERT_TRUE(pump([&] { return fresh->done; }));
    EXPECT_EQ(file("fresh.json"), R"({"notes":[1,2]})");
}

TEST_F(DownloadTest, PictureFromUrlOnATemporaryRunnerAndNoCallbackOnFailure) {
    for (const auto& [url, expectPicture] : std::vector<std::pair<std::string, bool>>{
             {server.url("/pic.png"), true},
             {server.url("/fake.png"), false},
             {server.url("/missing"), false},
             {"file:///etc/passwd", false}}) {
        SCOPED_TRACE(url);
        engine::LogCapture log;
        int calls = 0;
        std::shared_ptr<const engine::Image> got;
        ImageDownloader::LoadImgFromURL(url, [&](std::shared_ptr<const engine::Image> img) {
            ++calls;
            got = std::move(img);
        });
        // A failure never reaches the callback, so the wait must also end on an error line. The
        // empty text matches an error with any wording.
        ASSERT_TRUE(pump([&] { return calls > 0 || log.contains(engine::LogLevel::Error, ""); }));
        // Lets the runner's object be removed and a late callback show up before both are checked.
        app.runFrames(2);
        EXPECT_EQ(calls, expectPicture ? 1 : 0);
        if (expectPicture) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->width, 2);
        }
        // The runner's object is gone with its request.
        EXPECT_EQ(app.world().findObjectsOfType<CoroutinerInstance>().size(), 0u);
    }
}

TEST_F(DownloadTest, DownloadsRunOnTheTemporaryRunner) {
    ImageDownloader::download(server.url("/chart.json"), "runner.json", "json", [](bool) {});
    // No frame has run yet, so the runner is created inside the download call itself. Once it is
    // gone the file must already be complete.
    EXPECT_EQ(app.world().findObjectsOfType<CoroutinerInstance>().size(), 1u);
    ASSERT_TRUE(pump([&] { return app.world().findObjectsOfType<CoroutinerInstance>().empty(); }));
    EXPECT_EQ(file("runner.json"), R"({"notes":[1,2]})");
}

TEST_F(DownloadTest, NetworkIsLostAfterEnoughFailedProbesInARow) {
    auto* status = engine::GameObject::create("Network")->addComponent<NetworkConnectionStatus>();
    status->checkNetworkCount = 3;
    status->checkNetworkURL = "http://127.0.0.1:1/";
    // Each pair is a probe result and the connection state expected after it. With a limit of 3,
    // failures one and two are tolerated, the third loses the connection and the fourth keeps it
    // lost. One success restores it and clears the count, so the final failure is number one
    // again.
    const std::vector<std::pair<bool, bool>> probes = {
        {false, true}, {false, true}, {false, false}, {false, false}, {true, true}, {false, true}};
    engine::LogCapture log;
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        status->onProbeResult(probes[i].first);
        EXPECT_EQ(status->isConnected, probes[i].second);
    }
    // Two lines, matching the two probes that end disconnected.
    EXPECT_EQ(log.count("CHECKED NETWORK ERROR :: PING URL http://127.0.0.1:1/"), 2);
}

TEST_F(DownloadTest, ProbeReportsReachability) {
    auto* status = engine::GameObject::create("Network")->addComponent<NetworkConnectionStatus>();
    // The component registers itself as ins once it has started, which takes a frame.
    app.step();
    EXPECT_EQ(NetworkConnectionStatus::ins, status);
    // A 404 counts as unreachable even though a server replied, and a malformed address still has
    // to produce an answer.
    for (const auto& [url, reachable] : std::vector<std::pair<std::string, bool>>{
             {server.url("/chart.json"), true}, {server.url("/missing"), false}, {"http://127.0.0.1:1/", false},
             {"not a url", false}}) {
        SCOPED_TRACE(url);
        status->checkNetworkURL = url;
        std::optional<bool> got;
        status->checkNetwork([&](bool ok) { got = ok; });
        ASSERT_TRUE(pump([&] { return got.has_value(); }));
        EXPECT_EQ(*got, reachable);
    }
}

TEST_F(DownloadTest, PeriodicProbeRunsOnlyWhenActive) {
    auto* status = engine::GameObject::create("Network")->addComponent<NetworkConnectionStatus>();
    status->checkNetworkURL = "http://127.0.0.1:1/";
    status->checkNetworkTime = 0.5f;
    // With a limit of 1 a single failed probe would drop the connection, so staying connected for
    // 2 seconds, four intervals of 0.5, shows that no probe result came in.
    status->checkNetworkCount = 1;
    app.runFor(2.0);
    EXPECT_TRUE(status->isConnected);
    NetworkConnectionStatus::setActive(true);
    // The outcome is stored first so that the static switch is turned off again before a failed
    // check can end the test.
    const bool lost = pump([&] { return !status->isConnected; });
    NetworkConnectionStatus::setActive(false);
    EXPECT_TRUE(lost);
}

}  // namespace
