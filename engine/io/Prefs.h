#pragma once
#include <memory>
#include <string>

namespace engine {

// Key-value preferences in one SQLite file (WAL). Every set is committed at once. A missing key
// reads as the caller's default; a corrupt or unreadable file is moved aside with a log line and a
// fresh store is started. Keys and values are always bound parameters.
class Prefs {
public:
    // Opens (or creates) the store at `file`. An empty path keeps the store in memory.
    explicit Prefs(const std::string& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Everything is committed at each set already; kept for callers that save explicitly.
    void save() {}

    const std::string& file() const { return file_; }

    // The store of the running App (a memory store and a warning when none was set up).
    static Prefs& current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
};

}  // namespace engine
