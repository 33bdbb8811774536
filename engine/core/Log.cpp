#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::string path;
    int fd = -1;
    uint64_t bytes = 0;     // in the open file
    bool failed = false;    // said once on stderr until a write works again
    bool echo = true;
    LogLevel minStderr = LogLevel::Info;
    int nextToken = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    static LogState* s = new LogState();  // never destroyed: logging may happen during exit
    return *s;
}

// Opens the log for appending: a regular file only (a pipe or a device at the path would stall or
// swallow the log), and never through a link.
int openLog(const std::string& path, uint64_t& size, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "a link, not a file" : errno == ENXIO ? "a named pipe, not a file" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    return fd;
}

void closeLog(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.bytes = 0;
}

// Called with the lock held; a problem with the log file is told on stderr, once per failure.
void fileTrouble(LogState& s, const std::string& what) {
    if (s.failed) return;
    s.failed = true;
    std::fprintf(stderr, "[error] log: %s; logging to stderr only\n", what.c_str());
}

// Keeps one older file beside the log, so the folder holds at most twice the cap. Another copy
// of the game may write the same file: the size is the file's own, and the rotation runs under
// a lock on it. A copy that finds the file already rotated by the other (the path names another
// file than the one it holds) only opens the new one, so the history the other kept survives.
void rotateIfFull(LogState& s, size_t incoming) {
    if (s.fd < 0) return;
    struct stat held {};
    if (::fstat(s.fd, &held) == 0) s.bytes = static_cast<uint64_t>(held.st_size);
    if (s.bytes + incoming <= Log::kMaxFileBytes) return;
    // The lock goes with the descriptor when it is closed below.
    while (::flock(s.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat now {};
    const bool rotatedByOther =
        ::fstat(s.fd, &held) == 0 &&
        (::stat(s.path.c_str(), &now) != 0 || now.st_ino != held.st_ino || now.st_dev != held.st_dev);
    const bool stillFull = static_cast<uint64_t>(held.st_size) + incoming > Log::kMaxFileBytes;
    if (!rotatedByOther && !stillFull) {
        ::flock(s.fd, LOCK_UN);
        return;
    }
    std::error_code ec;
    if (!rotatedByOther) std::filesystem::rename(s.path, s.path + ".1", ec);
    closeLog(s);
    if (ec) {
        fileTrouble(s, "cannot rotate " + s.path + ": " + ec.message());
        return;
    }
    std::string why;
    s.fd = openLog(s.path, s.bytes, why);
    if (s.fd < 0) fileTrouble(s, "cannot write " + s.path + ": " + why);
}

void writeToFile(LogState& s, const std::string& text) {
    rotateIfFull(s, text.size());
    if (s.fd < 0) return;
    ssize_t n;
    do {
        n = ::write(s.fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0 || static_cast<size_t>(n) != text.size()) {
        fileTrouble(s, "cannot write " + s.path + ": " + (n < 0 ? std::strerror(errno) : "short write"));
        if (n > 0) s.bytes += static_cast<uint64_t>(n);
        return;
    }
    s.bytes += text.size();
    s.failed = false;
}

// The length of the UTF-8 sequence at the start of `s` when it is a whole, shortest-form code
// point other than a surrogate; 0 otherwise.
size_t utf8Length(std::string_view s, char32_t& cp) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    size_t n = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0;
    cp = lead & (0x7f >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

void hexByte(std::string& out, unsigned char u) {
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    out += hex[u >> 4];
    out += hex[u & 15];
}

}  // namespace

std::string Log::escape(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxLineBytes) + 16);
    size_t i = 0;
    while (i < text.size() && out.size() < kMaxLineBytes) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u < 0x7f) {
            out += text[i++];
            continue;
        }
        char32_t cp = 0;
        const size_t n = u >= 0x80 ? utf8Length(text.substr(i), cp) : 0;
        if (n > 0 && cp >= 0xa0) {  // C1 controls (U+0080..U+009F) are escaped byte by byte
            out.append(text, i, n);
            i += n;
            continue;
        }
        const size_t bytes = n > 0 ? n : 1;
        for (size_t k = 0; k < bytes; ++k) {
            const char c = text[i + k];
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == '\r') out += "\\r";
            else hexByte(out, static_cast<unsigned char>(c));
        }
        i += bytes;
    }
    if (i < text.size()) out += " [line cut: " + std::to_string(text.size()) + " bytes in all]";
    return out;
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    try {
        // One entry is one line, whatever outside text it carries: no forged lines, no terminal
        // control sequences.
        LogLine line{level, escape(text)};
        std::map<int, Sink> sinks;
        {
            auto& s = state();
            std::lock_guard lock(s.mutex);
            if (s.echo && level >= s.minStderr) {
                std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.text.c_str());
            }
            if (s.fd >= 0 && level != LogLevel::Debug) writeToFile(s, std::string("[") + logLevelName(level) + "] " + line.text + "\n");
            sinks = s.sinks;
        }
        for (auto& [token, sink] : sinks) sink(line);
    } catch (...) {
        // A log line is never worth a crash.
    }
}

void Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    closeLog(s);
    s.path = path;
    s.failed = false;
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    s.fd = openLog(path, s.bytes, why);
    if (s.fd < 0) fileTrouble(s, "cannot write " + path + ": " + why);
}

void Log::setEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::setMinStderrLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.minStderr = level;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.sinks[token] = std::move(sink);
    return token;
}

void Log::removeSink(int token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(token);
}

LogCapture::LogCapture() {
    token_ = Log::addSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::removeSink(token_); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
