#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class MainThreadQueue;

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // http:// or https:// only
    std::string body;
    std::map<std::string, std::string> headers;
    long timeoutMs = 15000;
    size_t maxBytes = 32u << 20;  // a longer reply is an error, never a truncated success
};

struct HttpResponse {
    bool ok = false;     // transport succeeded AND status is 2xx
    bool complete = false;  // a whole reply arrived (any status); false when cut, too long or none
    long status = 0;     // 0 when no reply arrived
    std::string body;
    std::string error;   // transport error text, host names redacted
};

// libcurl on a worker thread; the reply comes back through the main-thread queue, never inside
// the call that asked. TLS is verified.
class Http {
public:
    explicit Http(std::shared_ptr<MainThreadQueue> queue);
    ~Http();  // waits for running requests; their callbacks are dropped

    using Callback = std::function<void(const HttpResponse&)>;
    void send(HttpRequest request, Callback done);
    void get(const std::string& url, Callback done);

    // Tests only: requests whose URL starts with `from` go to `to` instead (e.g. a loopback
    // server), keeping the rest of the URL.
    void setBaseUrlOverride(std::string from, std::string to);

    size_t inFlight() const;

    // The Http of the running App.
    static Http& current();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
