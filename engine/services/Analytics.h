#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

// The analytics service stand-in. Events are appended as JSON lines to a file; remote
// configuration values come from a JSON object file and are reported ready on a later frame,
// only after a successful read.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual void designEvent(const std::string& eventId, std::optional<double> value = std::nullopt) = 0;
    // status: "Start", "Complete" or "Fail".
    virtual void progressionEvent(const std::string& status, const std::string& p1, const std::string& p2 = "",
                                  const std::string& p3 = "", std::optional<int> score = std::nullopt) = 0;
    virtual void adEvent(const std::string& action, const std::string& type, const std::string& sdk,
                         const std::string& placement) = 0;

    virtual bool isRemoteConfigsReady() const = 0;
    // The remote text for a key; "" when absent (as the service does).
    virtual std::string getRemoteConfigsValueAsString(const std::string& key, const std::string& def = "") const = 0;
    Signal<> onRemoteConfigsUpdated;

    // The analytics of the running App.
    static Analytics& current();
};

// Writes <dataDir>/analytics.jsonl and reads <remoteFile> (usually <dataDir>/remote-config.json).
class FileAnalytics : public Analytics {
public:
    FileAnalytics(std::string eventsFile, std::string remoteFile);
    ~FileAnalytics() override;
    void initialize() override;
    bool isInitialized() const override { return initialized_; }
    void designEvent(const std::string& eventId, std::optional<double> value) override;
    void progressionEvent(const std::string& status, const std::string& p1, const std::string& p2,
                          const std::string& p3, std::optional<int> score) override;
    void adEvent(const std::string& action, const std::string& type, const std::string& sdk,
                 const std::string& placement) override;
    bool isRemoteConfigsReady() const override { return ready_; }
    std::string getRemoteConfigsValueAsString(const std::string& key, const std::string& def) const override;

    static constexpr size_t kMaxRemoteBytes = 4u << 20;
    // The values of a remote configuration text (one JSON object; each value as text), or none
    // with a log line naming `origin`.
    static std::optional<std::map<std::string, std::string>> readRemoteConfig(std::string_view text,
                                                                              const std::string& origin);

private:
    void append(const std::string& line);
    void applyPending();
    std::string eventsFile_;
    std::string remoteFile_;
    bool initialized_ = false;
    bool ready_ = false;
    std::map<std::string, std::string> remote_;
    std::map<std::string, std::string> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards the queued ready report
    bool writeFailed_ = false;
};

// In-memory analytics for tests: records events; remote values set by the test, made ready by
// the test (or by markReady on a later frame).
class FakeAnalytics : public Analytics {
public:
    struct Event {
        std::string kind;  // "design", "progression", "ad"
        std::string text;  // id, or fields joined by ":"
        std::optional<double> value = std::nullopt;  // design value or progression score
    };
    void initialize() override { initialized = true; }
    bool isInitialized() const override { return initialized; }
    void designEvent(const std::string& eventId, std::optional<double> value) override;
    void progressionEvent(const std::string& status, const std::string& p1, const std::string& p2,
                          const std::string& p3, std::optional<int> score) override;
    void adEvent(const std::string& action, const std::string& type, const std::string& sdk,
                 const std::string& placement) override;
    bool isRemoteConfigsReady() const override { return ready; }
    std::string getRemoteConfigsValueAsString(const std::string& key, const std::string& def) const override;
    void setReady(bool r) {
        ready = r;
        if (r) onRemoteConfigsUpdated.raise();
    }

    bool initialized = false;
    bool ready = false;
    std::map<std::string, std::string> remote;
    std::vector<Event> events;
};

}  // namespace engine
