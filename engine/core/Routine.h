/*
 * Declares the coroutine type, the things it can wait for and the scheduler that drives it. A
 * Routine owns its coroutine frame until RoutineScheduler::start() releases it into an Entry; from
 * then on callers hold just an id, wrapped in RoutineHandle. Each co_await that suspends leaves a
 * RoutineWait in the promise, and tick() reads it to decide when to resume. Update passes serve
 * the ordinary waits, EndOfFrame passes those of that kind alone.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

// What a suspended routine waits for. The kind decides which of the other fields has meaning.
struct RoutineWait {
    enum class Kind { None, Scaled, Realtime, Until, NextFrame, EndOfFrame, Routine };
    Kind kind = Kind::None;
    double target = 0;           // Scaled: game time; Realtime: real time
    uint64_t frame = 0;          // the frame in which the wait began
    std::function<bool()> until; // Until
    uint64_t routine = 0;        // Routine: the id waited for
};

// A timed routine: a C++20 coroutine that yields with co_await WaitForSeconds{...} and friends.
// It is started by Component::startRoutine and runs at once up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Null until start() sets it; awaiting a nested routine needs it, and without it the
        // nested one is not run.
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body must not run on creation: start() first has to put the scheduler and owner into
        // the promise, which the first co_await may need.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame alive after the body ends, so that done() can be asked and the scheduler
        // can destroy it. Without this suspension the frame would free itself and leave the handle
        // dangling.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    // Gives up ownership: the destructor then does nothing and the caller must destroy the frame.
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // co_await on a routine runs it nested: the caller goes on once it has ended.
    bool await_ready() const noexcept { return !h_; }
    // Moves the routine into the parent's scheduler, leaving this object empty.
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Names a started routine; stopping or asking about a finished one is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    // Asks the current App's scheduler, so it is false for id 0, for an ended routine and when
    // there is no App.
    bool running() const;
    void reset() { id_ = 0; }
    bool operator==(const RoutineHandle&) const = default;

    // co_await on a handle waits until that routine has ended.
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    uint64_t id_ = 0;
};

// Suspends even for zero seconds: awaited in frame 7, it resumes in frame 8 at the earliest.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Counts against realtimeSinceStartup instead of scaled game time.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The condition is first tested in a later frame, even if it already holds, and then once per
// Update pass. An empty one counts as met.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Owns every started routine and is the one place that resumes them.
class RoutineScheduler {
public:
    enum class Pass { Update, EndOfFrame };

    ~RoutineScheduler();
    // The owner may be null; such a routine is not tied to the lifetime of any component.
    RoutineHandle start(Routine routine, Component* owner, std::string invokeName = {});
    void stop(uint64_t id);
    void stopAll(const Component* owner);
    void cancelInvokes(const Component* owner, const std::string* name);
    bool isInvoking(const Component* owner, const std::string& name) const;
    bool isRunning(uint64_t id) const;
    size_t count() const;

    void tick(Pass pass, uint64_t frame, double time, double realtime);
    void clear();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle h;
        Component* owner;
        std::weak_ptr<void> ownerLife;
        std::string invokeName;
        // The frame is executing, perhaps further up the call stack, and must not be destroyed.
        bool running = false;
        // Already out of byId_; the entry stays in entries_ until compact() erases it.
        bool finished = false;
    };
    bool ready(const Entry& e, Pass pass, uint64_t frame, double time, double realtime) const;
    void resume(Entry& e);
    void finish(Entry& e);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    // Holds just the unfinished entries, so presence here is what "running" means to callers.
    std::unordered_map<uint64_t, Entry*> byId_;
    // Starts at 1 because id 0 means no routine.
    uint64_t nextId_ = 1;
    // Depth of tick() calls in progress; entries are compacted at 0.
    int ticking_ = 0;
};

}  // namespace engine
