#include "engine/io/Prefs.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Type tags in the table; a read of another type answers the caller's default.
constexpr const char* kInt = "i";
constexpr const char* kFloat = "f";
constexpr const char* kString = "s";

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
    int open(const std::string& file, std::string& why) {
        close();
        const std::string name = file.empty() ? ":memory:" : file;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code, std::string cause) {
            why = std::move(cause);
            close();
            return code == SQLITE_OK ? SQLITE_ERROR : (code & 0xff);
        };
        if (rc != SQLITE_OK) return fail(rc, error());
        sqlite3_extended_result_codes(db, 1);
        // A second process holding the file should not fail a set at once.
        sqlite3_busy_timeout(db, 200);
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
        rc = step("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
        if (rc != SQLITE_OK) return fail(rc, error());
        bool ok = select.prepare(db, "SELECT type, value FROM prefs WHERE key = ?1") &&
                  upsert.prepare(db,
                                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
                  remove.prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
                  removeAll.prepare(db, "DELETE FROM prefs");
        if (!ok) return fail(sqlite3_errcode(db), error());
        // A file we cannot write is as good as broken for a store that saves on every set.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        return SQLITE_OK;
    }

    // Runs the lookup; true with the statement on its row when `key` holds a value of `type`.
    bool find(const std::string& key, const char* type) {
        if (!select.get()) return false;
        sqlite3_stmt* st = select.get();
        if (!bindText(st, 1, key)) return false;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!type) return true;
            return t && std::string(t) == type && sqlite3_column_type(st, 1) != SQLITE_NULL;
        }
        if (rc != SQLITE_DONE) Log::error("Prefs: read of \"" + key + "\" failed: " + error());
        return false;
    }

    void set(const std::string& key, const char* type, const std::function<int(sqlite3_stmt*)>& bindValue) {
        if (!upsert.get()) {
            Log::error("Prefs: store is not open; \"" + key + "\" not saved");
            return;
        }
        Use use(upsert);
        sqlite3_stmt* st = upsert.get();
        if (!bindText(st, 1, key) || sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC) != SQLITE_OK ||
            bindValue(st) != SQLITE_OK || sqlite3_step(st) != SQLITE_DONE) {
            Log::error("Prefs: save of \"" + key + "\" failed: " + error());
        }
    }

    void run(Stmt& s, const std::string* key, const char* what) {
        if (!s.get()) return;
        Use use(s);
        if ((key && !bindText(s.get(), 1, *key)) || sqlite3_step(s.get()) != SQLITE_DONE)
            Log::error(std::string("Prefs: ") + what + " failed: " + error());
    }
};

Prefs::Prefs(const std::string& file) : impl_(std::make_unique<Impl>()), file_(file) {
    if (!file_.empty()) {
        std::error_code ec;
        auto dir = std::filesystem::path(file_).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    std::string why;
    int rc = impl_->open(file_, why);
    if (rc == SQLITE_OK) return;
    if (file_.empty()) {
        Log::error("Prefs: cannot open a memory store: " + why);
        return;
    }
    // A file held by someone else or a lack of memory says nothing about its contents: keep it.
    bool broken = rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_NOMEM;
    if (broken) {
        Log::error("Prefs: " + file_ + " is unreadable (" + why + "); moving it aside and starting fresh");
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::string side = file_ + suffix;
            if (files::exists(side)) files::remove(side);
        }
        if (files::exists(file_)) {
            std::string aside = files::moveAside(file_);
            if (!aside.empty()) Log::warning("Prefs: old store kept as " + aside);
        }
        if (impl_->open(file_, why) == SQLITE_OK) return;
    }
    // Keep the game running on settings that last until quit.
    Log::error("Prefs: cannot use a store at " + file_ + " (" + why + "); keeping settings in memory");
    impl_->open("", why);
}

Prefs::~Prefs() = default;

int Prefs::getInt(const std::string& key, int def) const {
    Use use(impl_->select);
    if (!impl_->find(key, kInt)) return def;
    sqlite3_int64 v = sqlite3_column_int64(impl_->select.get(), 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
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
    impl_->set(key, kInt, [value](sqlite3_stmt* st) { return sqlite3_bind_int64(st, 3, value); });
}

void Prefs::setFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which would read back as the default anyway.
    if (std::isnan(value)) Log::warning("Prefs: \"" + key + "\" set to NaN; it reads as the default");
    impl_->set(key, kFloat, [value](sqlite3_stmt* st) { return sqlite3_bind_double(st, 3, value); });
}

void Prefs::setString(const std::string& key, const std::string& value) {
    impl_->set(key, kString, [&value](sqlite3_stmt* st) { return bindText(st, 3, value) ? SQLITE_OK : SQLITE_ERROR; });
}

void Prefs::deleteKey(const std::string& key) { impl_->run(impl_->remove, &key, "delete"); }

void Prefs::deleteAll() { impl_->run(impl_->removeAll, nullptr, "delete all"); }

Prefs& Prefs::current() {
    if (App* app = App::current())
        if (auto* p = app->service<Prefs>()) return *p;
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) Log::warning("Prefs: no store set up; settings are kept in memory only");
    static Prefs* memory = new Prefs("");  // never destroyed: may be used during exit
    return *memory;
}

}  // namespace engine
