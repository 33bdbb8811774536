/*
 * Runs an HTTP server on its own thread and answers from replies the test thread sets. Handlers
 * and setters meet in the reply maps and the request log, which mutex_ guards. The constructor
 * returns once the server is running, so a test can send requests at once, and the destructor
 * stops the loop before joining. pumpUntil steps the app on the calling thread while replies
 * arrive.
 */
#include "tests/support/LoopbackBackend.h"

#include <chrono>

LoopbackBackend::LoopbackBackend() {
    svr_.Post(R"(/callback/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        Reply r{404, "No have function", "text/plain"};
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
            // The match is on exact text without spaces, such as "get_banner_ads":true. If a body
            // names several functions, the last in the map's sorted order wins; if none, the 404
            // stays.
            for (const auto& [fn, reply] : replies_)
                if (req.body.find("\"" + fn + "\":true") != std::string::npos) r = reply;
        }
        // The reply was copied under the lock, so sending works without holding it.
        send(r, res);
    });
    svr_.Get("/ads_master.json", [this](const httplib::Request& req, httplib::Response& res) {
        Reply r;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
            r = backup_;
        }
        send(r, res);
    });
    svr_.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        // Held to the end, because the iterator points into pictures_, which servePicture may
        // change.
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
        auto it = pictures_.find(req.matches[1]);
        if (it == pictures_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "image/png");
    });
    svr_.set_keep_alive_max_count(1);  // no idle connection holds up stop()
    // Binding happens before the thread starts, so port is set when the constructor returns.
    port = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    // stop() before the loop runs would be lost and join() would hang.
    while (!svr_.is_running()) std::this_thread::yield();
}

LoopbackBackend::~LoopbackBackend() {
    svr_.stop();
    thread_.join();
}

void LoopbackBackend::send(const Reply& r, httplib::Response& res) {
    res.status = r.status;
    if (!r.cut) {
        res.set_content(r.body, r.type);
        return;
    }
    std::string part = r.body.substr(0, r.body.size() / 2);
    // A 100-byte body is announced as 1100 bytes: the first call sends 50, the next comes with
    // offset 50 and aborts. The provider runs after this function has returned, so it owns a copy
    // of the part.
    res.set_content_provider(r.body.size() + 1000, r.type, [part](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) {
            sink.write(part.data(), part.size());
            return true;
        }
        return false;  // drops the connection mid-reply
    });
}

void LoopbackBackend::answer(const std::string& function, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[function] = std::move(reply);
}

void LoopbackBackend::answerBackup(Reply reply) {
    std::lock_guard lock(mutex_);
    backup_ = std::move(reply);
}

void LoopbackBackend::servePicture(const std::string& name, std::string pngBytes) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(pngBytes);
}

std::vector<LoopbackBackend::Seen> LoopbackBackend::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

size_t LoopbackBackend::count() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

bool pumpUntil(engine::App& app, const std::function<bool()>& condition, double wallSeconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the clock, so one that already holds returns true without a
    // step.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        app.step();
    }
    return true;
}
