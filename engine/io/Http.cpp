/*
 * Runs HTTP requests one at a time on a worker thread and hands each reply to a main-thread queue.
 * send rewrites the address, queues the job and wakes the worker; run takes it, perform drives
 * curl, and reply posts the callback. One curl handle serves all requests, so connections can be
 * reused. Destroying the Http drops waiting jobs, aborts the running transfer and joins the
 * worker; callbacks not yet run by then are never called.
 */
#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

constexpr long kDefaultTimeoutMs = 15000;
constexpr long kMaxConnectMs = 10000;
constexpr long kMaxRedirects = 5;

void initCurlOnce() {
    static std::once_flag once;
    // The constructor calls this before starting its worker, so global set-up is finished before
    // that thread touches curl. A failure is logged once and not retried.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::error("Http: curl_global_init failed");
    });
}

// Only s is lowered, so p must be given in lower case.
bool startsWithNoCase(const std::string& s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
    return true;
}

// An address with no scheme is refused as well, where curl would guess one.
bool allowedScheme(const std::string& url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// State for one request, shared with the curl callbacks through a raw pointer. It lives on
// perform's stack, so it is valid only while that call runs.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so body never holds more than maxBytes. A limit of 0 accepts only
    // an empty body.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero answer makes curl abort, so the destructor's join need not wait for the request's
    // full timeout.
    return t->stopping->load() ? 1 : 0;
}

}  // namespace

// The mutex guards jobs and overrides. stopping and inFlight are atomic because they are also read
// without it, by onProgress and Http::inFlight. queue and self are set before the worker starts
// and not changed afterwards.
struct Http::Impl {
    struct Job {
        HttpRequest request;
        Callback done;
    };

    std::shared_ptr<MainThreadQueue> queue;
    // Weak, since a shared pointer to itself would keep the Impl alive forever.
    std::weak_ptr<Impl> self;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<std::pair<std::string, std::string>> overrides;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> inFlight{0};
    std::thread worker;

    void run();
    HttpResponse perform(CURL* curl, const HttpRequest& request);
    void reply(Callback done, HttpResponse response);
};

void Http::Impl::run() {
    CURL* curl = curl_easy_init();
    if (!curl) Log::error("Http: curl_easy_init failed");
    for (;;) {
        Job job;
        {
            // Held only while taking a job, so send is not blocked for the length of a transfer.
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping.load() || !jobs.empty(); });
            if (stopping) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        HttpResponse response;
        // An exception leaving the thread function would end the program; here it becomes an error
        // reply and the worker carries on.
        try {
            if (curl) {
                curl_easy_reset(curl);  // keeps the connection cache between requests
                response = perform(curl, job.request);
            } else {
                response.error = "HTTP client unavailable";
            }
        } catch (const std::exception& e) {
            response = {};
            response.error = std::string("request failed: ") + e.what();
        } catch (...) {
            response = {};
            response.error = "request failed";
        }
        // A transfer cut short by shutdown gets no reply.
        if (stopping) break;
        reply(std::move(job.done), std::move(response));
    }
    if (curl) curl_easy_cleanup(curl);
}

HttpResponse Http::Impl::perform(CURL* curl, const HttpRequest& request) {
    HttpResponse response;
    // The URL may carry keys and tokens, so neither it nor its host appears in any text below.
    if (!allowedScheme(request.url)) {
        response.error = "only http and https addresses are allowed";
        Log::warning("Http: refused a request, " + response.error);
        return response;
    }
    bool post = request.method == "POST";
    // Methods are compared exactly, so "get" in lower case is refused.
    if (!post && request.method != "GET") {
        response.error = "unsupported method " + request.method;
        Log::warning("Http: refused a request, " + response.error);
        return response;
    }

    Transfer transfer;
    transfer.maxBytes = request.maxBytes;
    transfer.stopping = &stopping;
    long timeoutMs = request.timeoutMs > 0 ? request.timeoutMs : kDefaultTimeoutMs;

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The scheme check above sees only the first address; this holds redirects to the same two
    // schemes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which is unsafe off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting may take at most 10000 ms of the total: the default 15000 gives 10000, while a
    // request limited to 3000 gives 3000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kMaxConnectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Lets curl refuse a too-long reply from its announced length before reading it.
    if (request.maxBytes > 0 && request.maxBytes <= static_cast<size_t>(INT64_MAX))
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when NOPROGRESS is off; without this line shutdown
    // could not interrupt a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. curl does not copy POSTFIELDS, so
        // request must outlive the transfer; run keeps the job until then.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    curl_slist* headers = nullptr;
    for (const auto& [key, value] : request.headers) {
        // A line break would start another header line, and a colon in the key would end the name
        // early. Only the bad header is dropped; the request still goes out.
        if (key.empty() || hasLineBreak(key) || hasLineBreak(value) || key.find(':') != std::string::npos) {
            Log::warning("Http: dropped a malformed request header");
            continue;
        }
        // "Key;" is how curl sends a header with an empty value.
        std::string line = value.empty() ? key + ";" : key + ": " + value;
        // On failure append returns null and leaves the old list alone, so headers is replaced
        // only on success; otherwise the list would be lost.
        if (curl_slist* grown = curl_slist_append(headers, line.c_str())) headers = grown;
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (headers) curl_slist_free_all(headers);

    // Tested first, because stopping in onData reaches curl as a plain write error and would hide
    // the real cause.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // curl_easy_strerror gives the generic text; the error buffer would name the host.
        response.error = curl_easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
        // The exchange finished, so complete is true while ok stays false; callers can tell a
        // refusal by the server from a transfer that broke off.
        response.error = "HTTP status " + std::to_string(response.status);
        response.complete = true;
        response.body = std::move(transfer.body);  // servers explain errors in the body
        return response;
    } else {
        response.ok = true;
        response.complete = true;
        response.body = std::move(transfer.body);
        return response;
    }
    // Quiet during shutdown, when the abort is intended.
    if (!stopping) Log::warning("Http: " + request.method + " failed: " + response.error);
    return response;
}

void Http::Impl::reply(Callback done, HttpResponse response) {
    if (!queue) {
        Log::error("Http: no main-thread queue, reply dropped");
        return;
    }
    // The posted task holds only a weak pointer, so a waiting reply does not keep the Impl alive.
    // Once locked, the Impl lasts until the callback returns, even if the callback destroys the
    // Http.
    std::weak_ptr<Impl> weak = self;
    queue->post([weak, done = std::move(done), response = std::move(response)]() {
        auto impl = weak.lock();
        if (!impl) return;  // the Http is gone; so is whoever asked
        // Counted down before the callback, which therefore no longer sees its own request in
        // inFlight.
        impl->inFlight--;
        if (done) done(response);
    });
}

Http::Http(std::shared_ptr<MainThreadQueue> queue) : impl_(std::make_shared<Impl>()) {
    initCurlOnce();
    if (!queue) Log::error("Http: created without a main-thread queue; replies will be dropped");
    impl_->queue = std::move(queue);
    impl_->self = impl_;
    // Started last, because run reads queue and self without a lock. The raw pointer is enough:
    // the destructor joins the thread before impl_ is released.
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

Http::~Http() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, so the worker cannot test its condition, miss the change and then
        // sleep through the wake-up.
        impl_->stopping = true;
        impl_->jobs.clear();
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

void Http::send(HttpRequest request, Callback done) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        // The longest matching prefix wins and is applied once. With "A" and "AB" registered, the
        // latter mapped to "X", the address "ABC" becomes "XC".
        const std::pair<std::string, std::string>* best = nullptr;
        for (const auto& o : impl_->overrides)
            if (request.url.compare(0, o.first.size(), o.first) == 0 && (!best || o.first.size() > best->first.size()))
                best = &o;
        if (best) request.url = best->second + request.url.substr(best->first.size());
        impl_->inFlight++;
        impl_->jobs.push_back({std::move(request), std::move(done)});
    }
    impl_->wake.notify_one();
}

void Http::get(const std::string& url, Callback done) {
    HttpRequest request;
    request.url = url;
    send(std::move(request), std::move(done));
}

void Http::setBaseUrlOverride(std::string from, std::string to) {
    std::lock_guard lock(impl_->mutex);
    auto& list = impl_->overrides;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.first == from; }), list.end());
    // An empty target just removes the entry. An empty prefix is not stored, as it would match
    // every address. Jobs already queued keep the address they were given in send.
    if (!from.empty() && !to.empty()) list.emplace_back(std::move(from), std::move(to));
}

size_t Http::inFlight() const { return impl_->inFlight.load(); }

Http& Http::current() {
    App& app = App::get();
    // Creates the service on first use, so a later call finds the registered one instead of
    // starting another worker.
    if (auto* http = app.service<Http>()) return *http;
    Log::warning("Http: no Http service registered, creating one");
    auto http = std::make_shared<Http>(app.mainQueue());
    app.setService(http);
    return *http;
}

}  // namespace engine
