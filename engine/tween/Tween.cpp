/*
 * Carries a tween from its delay through start, loops and completion to its kill. advance turns
 * frame time into a total, goTo turns the total into a loop number and inner time, and render
 * hands these to the subclass's applyAt. goToQuiet and rewindNested reposition a tween without its
 * play callbacks, for an owning sequence. A callback may kill the tween it belongs to, so goTo
 * checks killed_ again after each one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A frame that skips more loops than this only replays the last one (a very short loop after
// a long hitch must not stall the frame).
constexpr int kMaxLoopsPerStep = 1000;
}

// A NaN duration becomes 0 as well, because std::max keeps its first argument when the comparison
// is false.
Tween::Tween(float duration) : duration_(std::max(0.f, duration)) {}
Tween::~Tween() = default;

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    // eased() prefers the custom curve, so a named ease has to clear it. In the same way, setting
    // an empty function brings the named ease back.
    customEase_ = nullptr;
    return *this;
}

Tween& Tween::setEase(EaseFunction curve) {
    customEase_ = std::move(curve);
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::warning("tween delay " + std::to_string(seconds) + " is not a time; using 0");
        seconds = 0;
    }
    // Time already waited still counts: with delay 2 and 1.5 left, setting 3 leaves 3 - 2 + 1.5 =
    // 2.5. A result of 0 or less starts the tween at the next advance.
    if (!started_) delayLeft_ = seconds - delay_ + delayLeft_;
    delay_ = seconds;
    return *this;
}

Tween& Tween::setId(TweenId id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::setTarget(const Object* target) {
    if (!target) {
        hasTarget_ = false;
        target_ = {};
        targetLife_.reset();
        return *this;
    }
    target_ = TweenId(target);
    // Observes the target's life without extending it; targetGone() uses this to end the tween
    // once the object is gone.
    targetLife_ = target->lifetime();
    hasTarget_ = true;
    return *this;
}

Tween& Tween::setRealTime(bool realTime) {
    realTime_ = realTime;
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    optionsChanged();
    return *this;
}

Tween& Tween::from(bool relative) {
    if (started_) {
        Log::warning("from() on a tween that already runs is ignored");
        return *this;
    }
    fromMode_ = true;
    relative_ = relative;
    // The values are captured now rather than at the first step, and optionsChanged then draws the
    // start value, so it shows even while a delay runs.
    ensureCaptured();
    optionsChanged();
    return *this;
}

Tween& Tween::onStart(Callback fn) { onStart_ = std::move(fn); return *this; }
Tween& Tween::onUpdate(Callback fn) { onUpdate_ = std::move(fn); return *this; }
Tween& Tween::onStepComplete(Callback fn) { onStepComplete_ = std::move(fn); return *this; }
Tween& Tween::onComplete(Callback fn) { onComplete_ = std::move(fn); return *this; }
Tween& Tween::onKill(Callback fn) { onKill_ = std::move(fn); return *this; }

float Tween::fullDuration() const {
    // An endless tween of zero length reports 0, so goTo ends it at once instead of dividing by a
    // zero duration.
    if (loops_ < 0) return duration_ > 0 ? std::numeric_limits<float>::infinity() : 0.f;
    return duration_ * static_cast<float>(loops_);
}

bool Tween::matchesTarget(const TweenId& target) const {
    return hasTarget_ && target.isObject() && target_ == target;
}

bool Tween::matches(const TweenId& idOrTarget) const {
    // An empty id finds nothing, not even a tween whose own id is empty.
    if (idOrTarget.empty()) return false;
    return id_ == idOrTarget || matchesTarget(idOrTarget);
}

float Tween::eased(float t) const { return customEase_ ? customEase_(t) : evaluateEase(ease_, t); }

void Tween::fire(const Callback& fn, const char* what) {
    if (!fn) return;
    // A copy, so a callback that replaces itself does not free the code it runs.
    Callback call = fn;
    // Exceptions stop here, so a failing callback is logged and the tween carries on.
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string("tween ") + what + " callback failed: " + e.what());
    } catch (...) {
        Log::error(std::string("tween ") + what + " callback failed");
    }
}

void Tween::kill(bool complete) {
    if (killed_) return;
    // A callback may drop the last outside reference; this keeps the object alive until the method
    // returns.
    auto keep = weak_from_this().lock();
    if (complete) this->complete();
    // complete() may already have killed the tween through autoKill_, in which case onKill_ has
    // fired and must not fire twice.
    if (killed_) return;
    killed_ = true;
    killChildren();
    fire(onKill_, "kill");
}

void Tween::complete() {
    if (killed_ || complete_) return;
    if (owner_) {
        Log::warning("a tween inside a sequence completes with its sequence");
        return;
    }
    auto keep = weak_from_this().lock();
    delayLeft_ = 0;
    // An endless tween finishes the loop it is in: with 3 loops completed it becomes a tween of 4.
    if (loops_ < 0) loops_ = completedLoops_ + 1;
    try {
        goTo(fullDuration());
    } catch (const std::exception& e) {
        Log::error(std::string("tween failed while completing: ") + e.what());
        // onKill_ does not fire on this path.
        killQuietly();
    }
}

void Tween::releaseCallbacks() {
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
}

void Tween::pause() { playing_ = false; }
void Tween::play() { playing_ = true; }
void Tween::togglePause() { playing_ = !playing_; }

bool Tween::targetGone() const { return hasTarget_ && targetLife_.expired(); }

void Tween::killQuietly() {
    if (killed_) return;
    killed_ = true;
    killChildren();
}

void Tween::ensureCaptured() {
    if (captured_ || killed_) return;
    if (targetGone()) {
        killQuietly();
        return;
    }
    // Set before capture() so that a nested call cannot capture a second time.
    captured_ = true;
    capture();
    refreshEnds();
}

void Tween::optionsChanged() {
    if (!captured_ || killed_) return;
    refreshEnds();
    if (fromMode_ && !started_) {
        render(0, 0);
    } else if (zeroApplied_ && !started_) {
        render(duration_, 0);
    }
}

// A zero-length tween without delay shows its result as soon as it is made. Start and complete
// callbacks still wait for goTo. zeroApplied_ lets optionsChanged redraw the result if an option
// changes before then.
void Tween::appliedAtCreation() {
    if (!appliesAtCreation() || duration_ > 0 || delay_ > 0 || killed_) return;
    ensureCaptured();
    if (render(0, 0)) zeroApplied_ = true;
}

// False means the tween is dead, and the caller must stop without firing anything more.
bool Tween::render(float inner, int loop) {
    if (killed_) return false;
    if (targetGone()) {
        killQuietly();
        return false;
    }
    applyAt(inner, loop);
    return !killed_;
}

void Tween::advance(float dt) {
    if (killed_ || !playing_ || complete_ || owner_) return;
    if (targetGone()) {
        killQuietly();
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the frame beyond the delay goes to the tween: 0.1 left and a step of 0.3
        // play 0.2.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    goTo(elapsed_ + dt);
}

void Tween::goTo(float total) {
    ensureCaptured();
    if (killed_) return;
    if (!started_) {
        started_ = true;
        fire(onStart_, "start");
        if (killed_) return;
    }
    const int finiteLoops = loops_ < 0 ? 1 : loops_;
    const float full = fullDuration();
    const bool ends = total >= full;
    int loop;
    float inner;
    if (ends) {
        total = full;
        loop = finiteLoops - 1;
        inner = duration_;
    } else {
        total = std::max(total, 0.f);
        // With duration 1 and 3 loops, a total of 2.5 gives loop 2 and inner 0.5. The division is
        // reached for positive durations alone, as zero length has already ended.
        loop = static_cast<int>(std::floor(total / duration_));
        if (loops_ > 0) loop = std::min(loop, loops_ - 1);
        inner = std::clamp(total - static_cast<float>(loop) * duration_, 0.f, duration_);
    }
    // Pretends the skipped loops were completed, so their step callbacks do not fire.
    if (loop - completedLoops_ > kMaxLoopsPerStep) completedLoops_ = loop - 1;
    while (completedLoops_ < loop) {
        // Each finished loop is shown at its very end before the next begins; a sequence relies on
        // this to run children that a long frame would jump over.
        if (!render(duration_, completedLoops_)) return;
        ++completedLoops_;
        fire(onStepComplete_, "step");
        if (killed_) return;
    }
    elapsed_ = total;
    if (!render(inner, loop)) return;
    fire(onUpdate_, "update");
    if (killed_) return;
    if (!ends) return;
    // Set before the callbacks, so calling complete() from one of them returns at once.
    complete_ = true;
    completedLoops_ = loop + 1;
    fire(onStepComplete_, "step");
    if (killed_) return;
    reachedEnd();
    if (killed_) return;
    fire(onComplete_, "complete");
    if (killed_) return;
    // A nested tween stays alive after its end because its sequence may rewind and play it again.
    if (autoKill_ && !owner_) kill();
}

void Tween::goToQuiet(float total) {
    ensureCaptured();
    if (killed_) return;
    const float full = fullDuration();
    total = std::clamp(total, 0.f, full);
    int loop = 0;
    float inner = 0;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(total / duration_));
        if (loops_ > 0) loop = std::min(loop, loops_ - 1);
        inner = std::clamp(total - static_cast<float>(loop) * duration_, 0.f, duration_);
    }
    // Loop count and completion are set back too, so a later goTo repeats the step and complete
    // callbacks from here.
    completedLoops_ = loop;
    complete_ = false;
    elapsed_ = total;
    render(inner, loop);
}

// started_ and captured_ stay set: the next pass reuses the captured values and does not fire
// onStart_ again.
void Tween::rewindNested() {
    if (!captured_ || killed_) return;
    completedLoops_ = 0;
    complete_ = false;
    elapsed_ = 0;
    render(0, 0);
}

}  // namespace engine
