#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/Http.h"

using namespace engine;

namespace {

// A loopback server with a few fixed routes.
class Server {
public:
    Server() {
        svr_.Get("/song.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"name":"Ngày Mai"})", "application/json");
        });
        svr_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such song", "text/plain");
        });
        svr_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        svr_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        svr_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string chunk(1000, 'y');
                for (int i = 0; i < 5; ++i) sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        svr_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        svr_.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/song.json"); });
        svr_.Post("/score", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastBody = req.body;
            lastToken = req.get_header_value("X-Token");
            lastType = req.get_header_value("Content-Type");
            injected = req.has_header("Injected");
            res.status = 201;
            res.set_content("saved", "text/plain");
        });
        svr_.Get(R"(/api/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastPath = req.path;
            res.set_content("id=" + req.get_param_value("id"), "text/plain");
        });
        svr_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            held = true;
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        port = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() before the loop runs would be lost and join() would hang.
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~Server() {
        releaseHeld();
        svr_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    void releaseHeld() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    template <class T>
    T read(const T& field) {
        std::lock_guard lock(mutex_);
        return field;
    }

    int port = 0;
    std::string lastBody, lastToken, lastType, lastPath;
    bool held = false;
    bool injected = false;

private:
    httplib::Server svr_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

class HttpTest : public ::testing::Test {
protected:
    HttpTest() : http(std::make_shared<Http>(app.mainQueue())) { app.setService(http); }
    ~HttpTest() override {
        // Close the client's kept-alive connections before the server waits on them.
        app.removeService<Http>();
        http.reset();
    }

    // Sends and pumps frames until the reply has come through the main-thread queue.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        auto mainThread = std::this_thread::get_id();
        bool onMain = false;
        http->send(std::move(request), [&](const HttpResponse& r) {
            onMain = std::this_thread::get_id() == mainThread;
            got = r;
        });
        EXPECT_FALSE(got) << "answered inside send()";
        pump([&] { return got.has_value(); });
        EXPECT_TRUE(onMain);
        return got.value_or(HttpResponse{});
    }
    HttpResponse fetch(const std::string& url) {
        HttpRequest r;
        r.url = url;
        return fetch(std::move(r));
    }
    // Loopback replies take real time; frames are virtual, so allow plenty of them.
    bool pump(const std::function<bool()>& cond) {
        return app.runUntil([&] {
            std::this_thread::yield();
            return cond();
        }, 1e6);
    }

    App app;
    Server server;
    std::shared_ptr<Http> http;
};

}  // namespace

TEST_F(HttpTest, OkOnlyForTransportSuccessAnd2xx) {
    struct Case {
        const char* path;
        bool ok;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/song.json", true, 200, R"({"name":"Ngày Mai"})"},
        {"/hop", true, 200, R"({"name":"Ngày Mai"})"},
        {"/missing", false, 404, "no such song"},
        {"/broken", false, 500, "oops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = fetch(server.url(c.path));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error.empty(), c.ok);
    }
    EXPECT_EQ(http->inFlight(), 0u);
    EXPECT_EQ(&Http::current(), http.get());
}

TEST_F(HttpTest, OversizeReplyIsAnErrorNotATruncatedBody) {
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest r;
        r.url = server.url(path);
        r.maxBytes = 1000;
        auto res = fetch(r);
        EXPECT_FALSE(res.ok);
        EXPECT_TRUE(res.body.empty());
        EXPECT_NE(res.error.find("larger than 1000"), std::string::npos) << res.error;

        r.maxBytes = 5000;  // exactly the size fits
        EXPECT_TRUE(fetch(r).ok);
    }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreSpoken) {
    LogCapture log;
    for (std::string url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1:1/x"),
                            std::string("FILE:///etc/hostname"), std::string("127.0.0.1/x"), std::string(""),
                            server.url("/to-file")}) {
        SCOPED_TRACE(url);
        auto r = fetch(url);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(fetch("HTTP://127.0.0.1:" + std::to_string(server.port) + "/song.json").ok);
}

TEST_F(HttpTest, PostCarriesBodyAndHeaders) {
    HttpRequest r;
    r.method = "POST";
    r.url = server.url("/score");
    r.body = R"({"score":1200,"song":"Đường"})";
    r.headers["X-Token"] = "abc123";
    r.headers["Content-Type"] = "application/json";
    r.headers["X-Bad\r\nInjected"] = "1";
    auto res = fetch(r);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.status, 201);
    EXPECT_EQ(server.read(server.lastBody), r.body);
    EXPECT_EQ(server.read(server.lastToken), "abc123");
    EXPECT_EQ(server.read(server.lastType), "application/json");
    EXPECT_FALSE(server.read(server.injected));

    r.method = "DELETE";
    EXPECT_FALSE(fetch(r).ok);
}

TEST_F(HttpTest, OverrideReroutesKeepingTheRest) {
    http->setBaseUrlOverride("https://api.example.invalid", "http://127.0.0.1:" + std::to_string(server.port));
    auto r = fetch("https://api.example.invalid/api/songs?id=7");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "id=7");
    EXPECT_EQ(server.read(server.lastPath), "/api/songs");


    http->setBaseUrlOverride(server.url("/api/old"), server.url("/api/new"));
    EXPECT_TRUE(fetch(server.url("/api/old?id=1")).ok);
    EXPECT_EQ(server.read(server.lastPath), "/api/new");
    http->setBaseUrlOverride(server.url("/api/old"), "");  // removed again
    EXPECT_TRUE(fetch(server.url("/api/old?id=1")).ok);
    EXPECT_EQ(server.read(server.lastPath), "/api/old");
}

TEST_F(HttpTest, ErrorsDoNotLeakTheAddress) {
    LogCapture log;
    auto r = fetch("http://player:hunter2@127.0.0.1:1/callback/secret-key");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.error.empty());
    for (const char* secret : {"hunter2", "secret-key", "127.0.0.1"}) {
        EXPECT_EQ(r.error.find(secret), std::string::npos) << r.error;
        EXPECT_FALSE(log.contains(secret));
    }
}

TEST_F(HttpTest, DestroyingDropsPendingCallbacks) {
    int called = 0;
    http->get(server.url("/hold"), [&](const HttpResponse&) { ++called; });
    http->get(server.url("/song.json"), [&](const HttpResponse&) { ++called; });
    ASSERT_TRUE(pump([&] { return server.read(server.held); }));
    EXPECT_EQ(http->inFlight(), 2u);
    app.removeService<Http>();
    http.reset();  // aborts the held request instead of waiting out its time-out
    server.releaseHeld();
    app.runFrames(10);
    EXPECT_EQ(called, 0);
}
