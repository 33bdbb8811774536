/*
 * Runs coroutines from the frame loop. An awaiter stores a RoutineWait in the coroutine's promise
 * and suspends; tick() later checks that wait against the frame and clocks it is given, and
 * resumes the routine when it is due. The awaiters read their start times from the App's
 * TimeState, so tick() must be fed from the same clocks. Ending a routine and erasing its entry
 * are separate steps, because a routine may stop itself or others while the entries are being
 * walked.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/world/Component.h"

namespace engine {

// Once the exception is logged here, the coroutine goes to its final suspend point, so resume()
// sees done() and cleans up as after a normal end. Other routines in the same tick still get their
// turn.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine threw: ") + e.what());
    } catch (...) {
        Log::error("routine threw");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Returning false lets the parent continue without suspending. The child inherits the parent's
// owner, so stopAll() and the owner lifetime check cover both.
bool Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    if (!p.scheduler) return false;
    RoutineHandle child = p.scheduler->start(std::move(*this), p.owner);
    if (!child.running()) return false;  // ended at once: no need to wait
    // The child's entry lies behind the parent's, so when the child ends during a tick the parent
    // has already been passed and goes on in a later one.
    p.wait = RoutineWait{};
    p.wait.kind = RoutineWait::Kind::Routine;
    p.wait.routine = child.id();
    return true;
}

namespace {
TimeState& now() { return App::get().time(); }
// Stamping the current frame is what makes ready() hold the routine back until a later Update
// pass.
void setWait(Routine::Handle h, RoutineWait w) {
    w.frame = now().frameCount;
    h.promise().wait = std::move(w);
}
}  // namespace

bool RoutineHandle::running() const {
    App* app = App::current();
    return id_ != 0 && app && app->routines().isRunning(id_);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routine = id_;
    setWait(h, std::move(w));
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Scaled;
    // The target is an absolute time: 2.5 seconds asked for at time 10 gives 12.5.
    w.target = now().time + seconds;
    setWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Realtime;
    w.target = now().realtimeSinceStartup + seconds;
    setWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = condition;
    setWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    auto c = condition;
    // Turned round into an Until wait. An empty condition counts as no longer holding, so the wait
    // ends at its first check.
    w.until = [c] { return !c || !c(); };
    setWait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    setWait(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    setWait(h, std::move(w));
}

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e->h) {
            e->h.destroy();
            e->h = nullptr;
        }
    entries_.clear();
    byId_.clear();
}

// An empty routine yields an empty handle. A routine that never waits has already ended on return,
// so the handle may name something no longer running.
RoutineHandle RoutineScheduler::start(Routine routine, Component* owner, std::string invokeName) {
    if (!routine.valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->h = routine.release();
    e->owner = owner;
    // Lets tick() notice a destroyed owner without following the raw pointer, which would dangle
    // by then.
    if (owner) e->ownerLife = owner->lifetime();
    e->invokeName = std::move(invokeName);
    e->h.promise().scheduler = this;
    e->h.promise().owner = owner;
    Entry* raw = e.get();
    // Entries are held by pointer because the routine may start others in resume(), and the
    // growing vector would otherwise move the entry that raw refers to.
    entries_.push_back(std::move(e));
    byId_[raw->id] = raw;
    resume(*raw);  // runs up to its first wait
    return RoutineHandle(raw->id);
}

// Leaving byId_ makes isRunning() false at once, which releases routines waiting on this one. A
// coroutine that is executing must not have its frame destroyed, so a routine that stops itself is
// only marked here and resume() destroys the frame once control is back.
void RoutineScheduler::finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    byId_.erase(e.id);
    if (e.h && !e.running) {
        e.h.destroy();
        e.h = nullptr;
    }
}

void RoutineScheduler::resume(Entry& e) {
    if (e.finished || !e.h) return;
    e.running = true;
    e.h.resume();
    e.running = false;
    if (e.h.done() || e.finished) {
        e.finished = false;  // let finish() run its cleanup once
        finish(e);
    }
}

void RoutineScheduler::stop(uint64_t id) {
    auto it = byId_.find(id);
    if (it != byId_.end()) finish(*it->second);
    // During a tick, erasing would shift the indices being walked; tick() compacts at its end
    // instead.
    if (!ticking_) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (!e->finished && e->owner == owner) finish(*e);
    if (!ticking_) compact();
}

// A null name cancels every named entry of the owner. Routines started without a name are not
// touched.
void RoutineScheduler::cancelInvokes(const Component* owner, const std::string* name) {
    for (auto& e : entries_)
        if (!e->finished && e->owner == owner && !e->invokeName.empty() && (!name || e->invokeName == *name))
            finish(*e);
    if (!ticking_) compact();
}

bool RoutineScheduler::isInvoking(const Component* owner, const std::string& name) const {
    for (auto& e : entries_)
        if (!e->finished && e->owner == owner && e->invokeName == name) return true;
    return false;
}

bool RoutineScheduler::isRunning(uint64_t id) const { return byId_.count(id) > 0; }

size_t RoutineScheduler::count() const { return byId_.size(); }

bool RoutineScheduler::ready(const Entry& e, Pass pass, uint64_t frame, double time, double realtime) const {
    const RoutineWait& w = e.h.promise().wait;
    // Tested before the frame check, so an end-of-frame wait begun in the Update pass can finish
    // in the same frame.
    if (w.kind == RoutineWait::Kind::EndOfFrame) return pass == Pass::EndOfFrame;
    if (pass != Pass::Update) return false;
    if (w.frame >= frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        // The tolerance forgives rounding in summed frame times: a target of 2.5 is met at
        // 2.4999999999.
        case RoutineWait::Kind::Scaled: return time >= w.target - 1e-9;
        case RoutineWait::Kind::Realtime: return realtime >= w.target - 1e-9;
        case RoutineWait::Kind::Until: return !w.until || w.until();
        // An id that is no longer in byId_ counts as ended, whether the routine returned, threw or
        // was stopped.
        case RoutineWait::Kind::Routine: return !isRunning(w.routine);
        case RoutineWait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::tick(Pass pass, uint64_t frame, double time, double realtime) {
    ++ticking_;
    // The count is fixed up front: routines started during this walk have already run to their
    // first wait and are not visited until the next tick.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        if (e.owner && e.ownerLife.expired()) {
            finish(e);
            continue;
        }
        if (ready(e, pass, frame, time, realtime)) resume(e);
    }
    --ticking_;
    if (!ticking_) compact();
}

void RoutineScheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) {
                                      // A running entry is still in use by a resume() further up
                                      // the stack, so it stays until a later compaction.
                                      if (!e->finished || e->running) return false;
                                      if (e->h) e->h.destroy();
                                      return true;
                                  }),
                   entries_.end());
}

}  // namespace engine
