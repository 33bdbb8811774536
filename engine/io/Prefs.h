#pragma once
#include <memory>
#include <string>

namespace engine {

// Key-value preferences in one SQLite file (WAL). Every set is committed at once. A missing key
// reads as the caller's default. A file SQLite calls corrupt or not a database is moved aside
// (with its WAL) and a fresh store started; a file that is only unwritable (read-only, full disk)
// is read into memory and left untouched. A stored value that cannot be read (out of range, an
// unknown type) is logged once and never written over. Keys and values are always bound.
class Prefs {
public:
    // Another copy of the game opening the same file holds it for a moment: a busy file is tried
    // again with a growing pause for up to this long before the run falls back to memory.
    static constexpr double kBusyWaitSeconds = 4;

    // Opens (or creates) the store at `file`. An empty path keeps the store in memory.
    explicit Prefs(const std::string& file, double busyWaitSeconds = kBusyWaitSeconds);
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
    // True when sets reach the file; false for a memory store, also one over an unwritable file.
    bool persists() const { return persists_; }

    // The store of the running App (a memory store and a warning when none was set up).
    static Prefs& current();

private:
    struct Impl;
    // Before a write, while the file was busy at open: one try, without waiting, to reach it;
    // once reached, what this run set so far is written there.
    void reachBusyFile();

    std::unique_ptr<Impl> impl_;
    std::string file_;
    bool persists_ = false;
    bool busyAtOpen_ = false;
};

}  // namespace engine
