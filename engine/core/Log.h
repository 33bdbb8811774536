#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines reach the sinks, and stderr only below its usual level; never the file, so a line
// per tap cannot grow it.
enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide log: stderr, an optional file, and any number of sinks (tests capture lines
// with LogCapture). Safe to call from worker threads; never throws. Control bytes (C1 too) and
// bytes that are not UTF-8 are escaped, and a line is cut at kMaxLineBytes with a mark; the file
// is rotated at kMaxFileBytes (one older file kept as <file>.1) by one writer at a time, also
// across processes sharing it, and a file that cannot be written is said once on stderr.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    static constexpr uint64_t kMaxFileBytes = 4u << 20;
    // A line longer than this (escaped) is a reply or a file dumped whole, not a message.
    static constexpr size_t kMaxLineBytes = 4096;

    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Appends every line to this file (folders created); empty path closes it.
    static void setFile(const std::string& path);
    static void setEchoToStderr(bool echo);
    static void setMinStderrLevel(LogLevel level);

    static int addSink(Sink sink);
    static void removeSink(int token);

    // `text` with control bytes and bytes that are not UTF-8 written as \n, \t, \r or \xNN, cut
    // at kMaxLineBytes.
    static std::string escape(std::string_view text);
};

// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int token_ = 0;
};

}  // namespace engine
