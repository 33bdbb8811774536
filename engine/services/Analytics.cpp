/*
 * Records events and serves remote configuration values. FileAnalytics turns each event into one
 * JSON line appended to a file; FakeAnalytics keeps events in a vector. Remote values are read
 * once by initialize() into pending_, and a task on the App's main queue moves them to remote_ on
 * a later frame and raises the signal. Until then lookups answer with the caller's default.
 * Analytics::current() picks the App's service, or a shared in-memory fallback.
 */
#include "engine/services/Analytics.h"

#include <filesystem>
#include <functional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

// Remote values are texts to the game; anything else is handed over as its JSON text.
std::string remoteText(const JsonDoc& v) {
    if (v.is_string()) return v.get<std::string>();
    // The key still exists with an empty text, so a lookup gives "" and not the caller's default.
    if (v.is_null()) return "";
    return json::dump(v);
}

Json stamped(const char* kind) {
    Json line = Json::object();
    line["kind"] = kind;
    return line;
}

// Without an App both fields are still written, as zeros, so lines keep the same shape.
void stampTime(Json& line) {
    if (App* app = App::current()) {
        line["time"] = app->time().realtimeSinceStartup;
        line["frame"] = app->time().frameCount;
    } else {
        line["time"] = 0.0;
        line["frame"] = 0;
    }
}

// Takes pointers to avoid copying the strings; none may be null. Empty fields leave no gap:
// "Start", "w1", "", "" gives "Start:w1", so a field's position cannot be recovered from the text.
std::string joinFields(std::initializer_list<const std::string*> fields) {
    std::string out;
    for (const std::string* f : fields) {
        if (f->empty()) continue;
        if (!out.empty()) out += ':';
        out += *f;
    }
    return out;
}

}  // namespace

// The service is looked up on every call, so one installed later takes over at once. Events
// already held by the fallback stay there.
Analytics& Analytics::current() {
    if (App* app = App::current())
        if (auto* a = app->service<Analytics>()) return *a;
    static FakeAnalytics fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::warning("Analytics: no analytics service installed; events are kept in memory only");
    }
    return fallback;
}

// ---- FileAnalytics ----

FileAnalytics::FileAnalytics(std::string eventsFile, std::string remoteFile)
    : eventsFile_(std::move(eventsFile)), remoteFile_(std::move(remoteFile)) {}

FileAnalytics::~FileAnalytics() = default;

void FileAnalytics::initialize() {
    if (initialized_) return;
    // Set before the read, so a failed read is not tried again by a second call.
    initialized_ = true;

    auto text = files::readText(remoteFile_, kMaxRemoteBytes);
    if (!text) {
        Log::warning("Analytics: remote configuration not available (" + remoteFile_ + ")");
        return;
    }
    auto values = readRemoteConfig(*text, remoteFile_);
    if (!values) return;
    pending_ = std::move(*values);

    App* app = App::current();
    if (!app) {
        Log::warning("Analytics: no App running; remote configuration stays not ready");
        return;
    }
    // The service answers asynchronously: never inside the call that asked, always on a later
    // frame. A report queued during the asking frame is queued again until that frame is over.
    auto queue = app->mainQueue();
    uint64_t asked = app->time().frameCount;
    // alive_ dies with this object, so an expired pointer tells a queued report not to touch
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    auto report = std::make_shared<std::function<void()>>();
    // Weak, because a function holding a shared pointer to itself would never be freed. The queued
    // lambdas hold the strong one.
    std::weak_ptr<std::function<void()>> self = report;
    *report = [this, app, queue, asked, alive, self] {
        if (alive.expired()) return;
        // If asked is 10, a run in frame 10 queues the report again and a run in frame 11 applies
        // the values.
        if (app->time().frameCount > asked) {
            applyPending();
        } else if (auto again = self.lock()) {
            queue->post([again] { (*again)(); });
        }
    };
    queue->post([report] { (*report)(); });
}

// Touches no member state. {"a": 1, "b": null} gives "1" and "". An empty object gives an empty
// map, not none, so initialize() still goes on to report ready.
std::optional<std::map<std::string, std::string>> FileAnalytics::readRemoteConfig(std::string_view text,
                                                                                 const std::string& origin) {
    // Read for its values only: the linear-time type, whatever the number of keys.
    auto parsed = json::parseDoc(text, "remote configuration");
    if (!parsed) return std::nullopt;  // json::parseDoc has logged the cause
    if (!parsed->is_object()) {
        Log::warning("Analytics: remote configuration is not a JSON object (" + origin + "); ignored");
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) values[it.key()] = remoteText(it.value());
    return values;
}

// The values and ready_ are set before the signal is raised, so that listeners can look values up
// from inside their handler.
void FileAnalytics::applyPending() {
    remote_ = std::move(pending_);
    // A moved-from map has unspecified contents; clearing makes it surely empty.
    pending_.clear();
    ready_ = true;
    Log::info("Analytics: remote configuration ready (" + std::to_string(remote_.size()) + " values)");
    onRemoteConfigsUpdated.raise();
}

std::string FileAnalytics::getRemoteConfigsValueAsString(const std::string& key, const std::string& def) const {
    if (!ready_) return def;
    auto it = remote_.find(key);
    return it == remote_.end() ? def : it->second;
}

void FileAnalytics::designEvent(const std::string& eventId, std::optional<double> value) {
    Json line = stamped("design");
    line["id"] = eventId;
    // Left out when absent, so a reader can tell no value from a value of 0.
    if (value) line["value"] = *value;
    stampTime(line);
    append(json::dump(line));
}

// Empty p2 and p3 are written as empty strings, while a missing score leaves its key out.
void FileAnalytics::progressionEvent(const std::string& status, const std::string& p1, const std::string& p2,
                                     const std::string& p3, std::optional<int> score) {
    Json line = stamped("progression");
    line["status"] = status;
    line["p1"] = p1;
    line["p2"] = p2;
    line["p3"] = p3;
    if (score) line["score"] = *score;
    stampTime(line);
    append(json::dump(line));
}

void FileAnalytics::adEvent(const std::string& action, const std::string& type, const std::string& sdk,
                            const std::string& placement) {
    Json line = stamped("ad");
    line["action"] = action;
    line["type"] = type;
    line["sdk"] = sdk;
    line["placement"] = placement;
    stampTime(line);
    append(json::dump(line));
}

void FileAnalytics::append(const std::string& line) {
    std::error_code ec;
    auto parent = std::filesystem::path(eventsFile_).parent_path();
    // The error code is not examined: if the directory cannot be made, the append below fails and
    // reports it. A bare file name has no parent to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    // Checked to be a regular file on every open: a pipe put there must not stall the game.
    bool failed = !files::append(eventsFile_, line + '\n', why);
    // One line per change of state, not one per event, so a full disk does not flood the log.
    if (failed && !writeFailed_) Log::warning("Analytics: cannot write events to " + eventsFile_ + ": " + why);
    if (!failed && writeFailed_) Log::info("Analytics: writing events again");
    // Updated after both tests, which compare this write with the one before. Two failures and
    // then a success log one warning and one info line.
    writeFailed_ = failed;
}

// ---- FakeAnalytics ----

void FakeAnalytics::designEvent(const std::string& eventId, std::optional<double> value) {
    events.push_back({"design", eventId, value});
}

void FakeAnalytics::progressionEvent(const std::string& status, const std::string& p1, const std::string& p2,
                                     const std::string& p3, std::optional<int> score) {
    // The int score is widened to double to share the event's value field; no score stays none.
    std::optional<double> v;
    if (score) v = *score;
    events.push_back({"progression", joinFields({&status, &p1, &p2, &p3}), v});
}

void FakeAnalytics::adEvent(const std::string& action, const std::string& type, const std::string& sdk,
                            const std::string& placement) {
    events.push_back({"ad", joinFields({&action, &type, &sdk, &placement})});
}

// Follows FileAnalytics: the default before ready or for an unknown key, otherwise the stored
// text, even an empty one.
std::string FakeAnalytics::getRemoteConfigsValueAsString(const std::string& key, const std::string& def) const {
    if (!ready) return def;
    auto it = remote.find(key);
    return it == remote.end() ? def : it->second;
}

}  // namespace engine
