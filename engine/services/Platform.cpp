/*
 * Hands links to the desktop's opener, answers sign-in requests and passes quit on to the App. A
 * link is checked by isWebLink, recorded in openedUrls and then, unless headless, given to a
 * spawned xdg-open whose pid stays in spawned_ until this or a later openUrl reaps it. Sign-in
 * answers go through the App's main queue, reposted until the frame count has moved on.
 */
#include "engine/services/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only web links with a host, and nothing a browser or a terminal could misread.
bool isWebLink(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Answers on the first frame after the one that asked.
void answerLater(std::function<void()> fn) {
    App* app = App::current();
    if (!app) return;
    auto queue = app->mainQueue();
    uint64_t asked = app->time().frameCount;
    // The step refers to itself weakly, because a strong self-capture would be a cycle that is
    // never freed. Each queued post owns it strongly, which keeps it alive from one turn to the
    // next.
    auto step = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = step;
    *step = [app, queue, asked, weak, fn = std::move(fn)] {
        if (app->time().frameCount > asked) {
            fn();
        } else if (auto again = weak.lock()) {
            queue->post([again] { (*again)(); });
        }
    };
    queue->post([step] { (*step)(); });
}

// For log lines: control characters shown as escapes, so a link cannot forge extra lines.
std::string printable(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

void Platform::openUrl(const std::string& url) {
    if (!isWebLink(url)) {
        Log::warning("Platform: refused to open '" + printable(url) + "': only http and https links with a host");
        return;
    }
    openedUrls.push_back(url);
    if (headless) {
        Log::info("Platform: open link " + url);
        return;
    }
    // An argument vector, never a shell: the link cannot become a command.
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror
    // below.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("Platform: could not start xdg-open for " + url + ": " + std::strerror(rc));
        return;
    }
    // Reap our earlier openers that have finished; xdg-open returns quickly.
    spawned_.push_back(pid);
    // waitpid with WNOHANG gives 0 while the child still runs, so that pid is kept; a reaped pid
    // or an error (-1) leaves the list.
    std::erase_if(spawned_, [](int p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

void Platform::authenticate(std::function<void(bool)> done) {
    if (!done) return;
    // Without an App there is no queue to defer to, so the refusal is given inside the call.
    if (!App::current()) {
        Log::warning("Platform: sign-in asked with no App running");
        done(false);
        return;
    }
    Log::info("Platform: local sign-in");
    answerLater([done = std::move(done)] { done(true); });
}

void Platform::showLeaderboard() { Log::info("Platform: leaderboard is not available on this device"); }

void Platform::quit() {
    if (App* app = App::current()) app->quit();
}

Platform& Platform::current() {
    if (App* app = App::current())
        if (auto* p = app->service<Platform>()) return *p;
    static Platform fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::warning("Platform: no platform service installed; using a headless one");
    }
    return fallback;
}

}  // namespace engine
