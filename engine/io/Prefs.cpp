#include "engine/io/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Type tags in the table; a read of another type answers the caller's default.
constexpr const char* kInt = "i";
constexpr const char* kFloat = "f";
constexpr const char* kString = "s";

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
// A row is replaced only when it holds what a reader here could read, so a value from a newer
// build or another tool survives a set even before anyone read it.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value "
    "WHERE typeof(prefs.value) = 'null' "
    "OR (prefs.type = 'i' AND typeof(prefs.value) = 'integer' AND prefs.value BETWEEN -2147483648 AND 2147483647) "
    "OR (prefs.type = 'f' AND typeof(prefs.value) IN ('real', 'integer')) "
    "OR (prefs.type = 's' AND typeof(prefs.value) IN ('text', 'blob'))";
// A second process holding the file should not fail a set at once.
constexpr int kBusyTimeoutMs = 200;
// Our own code for a database whose table is not the store's shape.
constexpr int kNotOurs = 1000;

// What SQLite itself says of a file's contents; any other failure is about the disk or a lock.
bool isBroken(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == kNotOurs; }

// One prepared statement, reset and unbound after every use.
class Stmt {
public:
    Stmt() = default;
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool prepare(sqlite3* db, const char* sql) {
        finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class Use {
public:
    explicit Use(Stmt& s) : s_(s) {}
    ~Use() { s_.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    Stmt& s_;
};

bool bindText(sqlite3_stmt* st, int index, const std::string& text) {
    return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

struct Prefs::Impl {
    sqlite3* db = nullptr;
    Stmt select, upsert, remove, removeAll;
    std::set<std::string> unreadable_;

    ~Impl() { close(); }

    void close() {
        select.finalize();
        upsert.finalize();
        remove.finalize();
        removeAll.finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Opens the file and checks it can be read and written. SQLITE_OK, else the failing code with
    // the cause in `why`.
    int open(const std::string& file, std::string& why, int busyTimeoutMs = kBusyTimeoutMs) {
        close();
        const std::string name = file.empty() ? ":memory:" : file;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code, std::string cause) {
            why = std::move(cause);
            close();
            return code == SQLITE_OK ? SQLITE_ERROR : code == kNotOurs ? code : (code & 0xff);
        };
        if (rc != SQLITE_OK) return fail(rc, error());
        // Until the file proves healthy, closing it must not checkpoint, which would fold or
        // drop a WAL we may yet have to move aside.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // Every step below answers its own code, so a locked file is told apart from a broken one.
        auto step = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
        if (!file.empty()) {
            Stmt check;
            if (!check.prepare(db, "PRAGMA quick_check(1)")) return fail(sqlite3_errcode(db), error());
            rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) return fail(rc, error());
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (!text || std::string(text) != "ok") return fail(SQLITE_CORRUPT, text ? text : "integrity check failed");
            check.finalize();
            // WAL keeps each commit cheap; NORMAL sync survives an app crash, which is what a
            // settings store needs.
            if ((rc = step("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, error());
            if ((rc = step("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, error());
        }
        rc = step(kCreate);
        if (rc != SQLITE_OK) return fail(rc, error());
        bool ok = prepareAll();
        // A table of another shape: a database, but not a store of ours.
        if (!ok) return fail(kNotOurs, error());
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        // Opening writes nothing once the table exists, so a full disk would only show at the
        // first set. One commit that changes no value finds out now.
        if (!file.empty()) {
            int version = 0;
            sqlite3_exec(db, "PRAGMA user_version", [](void* out, int, char** v, char**) {
                *static_cast<int*>(out) = v && v[0] ? std::atoi(v[0]) : 0;
                return 0;
            }, &version, nullptr);
            const std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; COMMIT";
            // Busy is another writer at work: the file itself takes writes.
            rc = step(probe.c_str());
            if (rc != SQLITE_OK) {
                std::string cause = error();
                step("ROLLBACK");
                if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) return fail(rc, cause);
            }
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        }
        return SQLITE_OK;
    }

    // A memory store holding a copy of what `file` holds, read without writing anything there
    // (no journal mode change, no checkpoint). SQLITE_OK, else the failing code and `why`.
    int openCopy(const std::string& file, std::string& why) {
        close();
        sqlite3* src = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
        if (src) sqlite3_db_config(src, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (rc == SQLITE_OK) rc = readable(src);
        if (rc != SQLITE_OK) {
            // Without its WAL index a read-only open of a WAL store can fail; immutable reads the
            // main file alone, which still holds every checkpointed commit.
            why = src ? sqlite3_errmsg(src) : "out of memory";
            sqlite3_close_v2(src);
            src = nullptr;
            rc = sqlite3_open_v2(uri(file, "immutable=1").c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc == SQLITE_OK) rc = readable(src);
            if (rc != SQLITE_OK) {
                sqlite3_close_v2(src);
                return rc & 0xff;
            }
        }
        std::string ignored;
        rc = open("", ignored);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(src);
            why = ignored;
            return rc;
        }
        // The copy replaces the memory store's empty table; statements are prepared again after.
        select.finalize();
        upsert.finalize();
        remove.finalize();
        removeAll.finalize();
        sqlite3_backup* copy = sqlite3_backup_init(db, "main", src, "main");
        rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
        if (copy) sqlite3_backup_finish(copy);
        sqlite3_close_v2(src);
        if (rc != SQLITE_DONE) {
            why = "copy failed: " + std::string(sqlite3_errstr(rc));
            close();
            return rc & 0xff;
        }
        if (!prepareAll()) {
            why = error();
            close();
            return kNotOurs;
        }
        return SQLITE_OK;
    }

    static int readable(sqlite3* src) {
        return sqlite3_exec(src, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }

    static std::string uri(const std::string& file, const char* query) {
        std::string out = "file:";
        static const char* hex = "0123456789ABCDEF";
        for (unsigned char c : file) {
            if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "?" + query;
    }

    bool prepareAll() {
        return sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK &&
               select.prepare(db, "SELECT type, value FROM prefs WHERE key = ?1") &&
               upsert.prepare(db, kUpsert) && remove.prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
               removeAll.prepare(db, "DELETE FROM prefs");
    }

    // Runs the lookup; true with the statement on its row when `key` holds a value of `type`
    // (any value when `type` is null).
    bool find(const std::string& key, const char* type) {
        if (!select.get()) return false;
        sqlite3_stmt* st = select.get();
        if (!bindText(st, 1, key)) return false;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!type) return true;
            const std::string tag = t ? t : "";
            const int column = sqlite3_column_type(st, 1);
            if (tag != kInt && tag != kFloat && tag != kString) {
                unreadable(key, "an unknown type \"" + tag + "\"");
                return false;
            }
            if (column == SQLITE_NULL) return false;
            // A tag whose value is of no matching kind was not written by us either.
            const bool fits = tag == kInt ? column == SQLITE_INTEGER
                              : tag == kFloat ? column == SQLITE_FLOAT || column == SQLITE_INTEGER
                                              : column == SQLITE_TEXT || column == SQLITE_BLOB;
            if (!fits) {
                unreadable(key, "a value that does not match its type \"" + tag + "\"");
                return false;
            }
            return tag == type;
        }
        if (rc != SQLITE_DONE) Log::error("Prefs: read of \"" + key + "\" failed: " + error());
        return false;
    }

    // A value we could not read may be someone's progress: said once, and never written over.
    void unreadable(const std::string& key, const std::string& what) {
        if (!unreadable_.insert(key).second) return;
        Log::error("Prefs: \"" + key + "\" holds " + what + "; it reads as the default and is kept as it is");
    }
    bool guarded(const std::string& key) const { return unreadable_.count(key) > 0; }
    void forget(const std::string* key) {
        if (key) unreadable_.erase(*key);
        else unreadable_.clear();
    }

    void set(const std::string& key, const char* type, const std::function<int(sqlite3_stmt*)>& bindValue) {
        if (!upsert.get()) {
            Log::error("Prefs: store is not open; \"" + key + "\" not saved");
            return;
        }
        if (guarded(key)) {
            Log::warning("Prefs: \"" + key + "\" holds a value that could not be read; not overwritten");
            return;
        }
        Use use(upsert);
        sqlite3_stmt* st = upsert.get();
        if (!bindText(st, 1, key) || sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC) != SQLITE_OK ||
            bindValue(st) != SQLITE_OK || sqlite3_step(st) != SQLITE_DONE) {
            Log::error("Prefs: save of \"" + key + "\" failed: " + error());
        } else if (sqlite3_changes(db) == 0) {
            unreadable(key, "a value that could not be read");
            Log::warning("Prefs: \"" + key + "\" holds a value that could not be read; not overwritten");
        }
    }

    void run(Stmt& s, const std::string* key, const char* what) {
        if (!s.get()) return;
        Use use(s);
        if ((key && !bindText(s.get(), 1, *key)) || sqlite3_step(s.get()) != SQLITE_DONE)
            Log::error(std::string("Prefs: ") + what + " failed: " + error());
    }
};

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isBusy(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

}  // namespace

Prefs::Prefs(const std::string& file, double busyWaitSeconds) : impl_(std::make_unique<Impl>()), file_(file) {
    if (!file_.empty()) {
        std::error_code ec;
        auto dir = std::filesystem::path(file_).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    // SQLite would block reading a pipe, and must not be handed a device.
    std::error_code ec;
    if (!file_.empty() && std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
        Log::error("Prefs: " + file_ + " is not a regular file; keeping settings in memory");
        std::string ignored;
        impl_->open("", ignored);
        return;
    }
    std::string why;
    int rc = impl_->open(file_, why);
    // Two copies started together: one switches the new file to WAL while the other reads it.
    const double giveUpAt = steadySeconds() + busyWaitSeconds;
    for (int pauseMs = 50; isBusy(rc) && !file_.empty() && steadySeconds() < giveUpAt;) {
        Log::warning("Prefs: " + file_ + " is busy (" + why + "); trying again");
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        pauseMs = std::min(pauseMs * 2, 800);
        rc = impl_->open(file_, why);
    }
    if (rc == SQLITE_OK) {
        persists_ = !file_.empty();
        return;
    }
    busyAtOpen_ = isBusy(rc);
    if (file_.empty()) {
        Log::error("Prefs: cannot open a memory store: " + why);
        return;
    }
    if (isBroken(rc)) {
        // Moved, never deleted: the WAL and its index go along under the same new name, so the
        // old store can still be opened whole by hand.
        Log::error("Prefs: " + file_ + " is unreadable (" + why + "); moving it aside and starting fresh");
        std::string aside = files::moveAside(file_);
        if (!aside.empty()) {
            bool sidesMoved = true;
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                std::error_code ec;
                std::string side = file_ + suffix;
                if (!std::filesystem::exists(side, ec)) continue;
                std::filesystem::rename(side, aside + suffix, ec);
                if (ec) {
                    Log::error("Prefs: cannot move " + side + " aside: " + ec.message());
                    sidesMoved = false;
                }
            }
            Log::warning("Prefs: old store kept as " + aside);
            // A fresh store beside an old WAL would reset it: then this run stays in memory.
            if (sidesMoved && impl_->open(file_, why) == SQLITE_OK) {
                persists_ = true;
                return;
            }
        }
    } else if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_NOMEM && files::exists(file_)) {
        // Read-only file or folder, full disk, no inodes: the contents are fine, only writing
        // is not. Play on a copy in memory; the file and its WAL stay exactly as they are.
        std::string copyWhy;
        if (impl_->openCopy(file_, copyWhy) == SQLITE_OK) {
            Log::error("Prefs: cannot write " + file_ + " (" + why +
                       "); its settings are read and changes are kept in memory until quit");
            return;
        }
        why += "; reading it failed too: " + copyWhy;
    }
    // Keep the game running on settings that last until quit.
    Log::error("Prefs: cannot use a store at " + file_ + " (" + why + "); keeping settings in memory" +
               (busyAtOpen_ ? " and trying the file again before writing" : ""));
    impl_->open("", why);
}

Prefs::~Prefs() = default;

void Prefs::reachBusyFile() {
    if (!busyAtOpen_) return;
    auto file = std::make_unique<Impl>();
    std::string why;
    if (file->open(file_, why, 0) != SQLITE_OK) return;
    sqlite3_busy_timeout(file->db, kBusyTimeoutMs);
    // This run's sets so far are newer than what the file holds.
    int moved = 0;
    {
        Stmt all;
        if (all.prepare(impl_->db, "SELECT key, type, value FROM prefs")) {
            while (sqlite3_step(all.get()) == SQLITE_ROW) {
                Use use(file->upsert);
                sqlite3_stmt* st = file->upsert.get();
                sqlite3_bind_value(st, 1, sqlite3_column_value(all.get(), 0));
                sqlite3_bind_value(st, 2, sqlite3_column_value(all.get(), 1));
                sqlite3_bind_value(st, 3, sqlite3_column_value(all.get(), 2));
                if (sqlite3_step(st) == SQLITE_DONE) ++moved;
            }
        }
    }
    impl_ = std::move(file);
    busyAtOpen_ = false;
    persists_ = true;
    Log::info("Prefs: reached " + file_ + " after all; " + std::to_string(moved) +
              " setting(s) of this run written to it");
}

int Prefs::getInt(const std::string& key, int def) const {
    Use use(impl_->select);
    if (!impl_->find(key, kInt)) return def;
    sqlite3_int64 v = sqlite3_column_int64(impl_->select.get(), 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        impl_->unreadable(key, std::to_string(v) + ", outside the range of a whole number here");
        return def;
    }
    return static_cast<int>(v);
}

float Prefs::getFloat(const std::string& key, float def) const {
    Use use(impl_->select);
    if (!impl_->find(key, kFloat)) return def;
    return static_cast<float>(sqlite3_column_double(impl_->select.get(), 1));
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
    Use use(impl_->select);
    if (!impl_->find(key, kString)) return def;
    sqlite3_stmt* st = impl_->select.get();
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!text) return def;
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 1)));
}

bool Prefs::hasKey(const std::string& key) const {
    Use use(impl_->select);
    return impl_->find(key, nullptr);
}

void Prefs::setInt(const std::string& key, int value) {
    reachBusyFile();
    impl_->set(key, kInt, [value](sqlite3_stmt* st) { return sqlite3_bind_int64(st, 3, value); });
}

void Prefs::setFloat(const std::string& key, float value) {
    reachBusyFile();
    // SQLite turns NaN into NULL, which would read back as the default anyway.
    if (std::isnan(value)) Log::warning("Prefs: \"" + key + "\" set to NaN; it reads as the default");
    impl_->set(key, kFloat, [value](sqlite3_stmt* st) { return sqlite3_bind_double(st, 3, value); });
}

void Prefs::setString(const std::string& key, const std::string& value) {
    reachBusyFile();
    impl_->set(key, kString, [&value](sqlite3_stmt* st) { return bindText(st, 3, value) ? SQLITE_OK : SQLITE_ERROR; });
}

// An explicit delete is the caller's decision, also for a value that could not be read.
void Prefs::deleteKey(const std::string& key) {
    reachBusyFile();
    impl_->forget(&key);
    impl_->run(impl_->remove, &key, "delete");
}

void Prefs::deleteAll() {
    reachBusyFile();
    impl_->forget(nullptr);
    impl_->run(impl_->removeAll, nullptr, "delete all");
}

Prefs& Prefs::current() {
    if (App* app = App::current())
        if (auto* p = app->service<Prefs>()) return *p;
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) Log::warning("Prefs: no store set up; settings are kept in memory only");
    static Prefs* memory = new Prefs("");  // never destroyed: may be used during exit
    return *memory;
}

}  // namespace engine
