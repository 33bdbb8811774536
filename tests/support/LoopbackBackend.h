#pragma once
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

// A stand-in for the hosted backend on 127.0.0.1: the callback endpoint answers each server
// function with the reply a test sets, the file store serves "ads_master.json", and "/img/..."
// serves pictures. Every request is recorded.
class LoopbackBackend {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string type = "application/json";
        bool cut = false;  // announces more bytes than it sends, then drops the connection
    };
    struct Seen {
        std::string method, path, body, contentType;
    };

    LoopbackBackend();
    ~LoopbackBackend();

    // The reply for requests whose body names this function ("get_banner_ads", ...).
    void answer(const std::string& function, Reply reply);
    void answerBackup(Reply reply);
    void servePicture(const std::string& name, std::string pngBytes);

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<Seen> seen() const;
    size_t count() const;

    int port = 0;

private:
    void send(const Reply& r, httplib::Response& res);
    httplib::Server svr_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    Reply backup_;
    std::map<std::string, std::string> pictures_;
    std::vector<Seen> seen_;
};

// Steps the app until the condition holds; loopback replies take real time while frames are
// virtual. The wall-clock bound only keeps a broken build from hanging.
bool pumpUntil(engine::App& app, const std::function<bool()>& condition, double wallSeconds = 20);
