/*
 * Places child tweens and callbacks on a time line and plays them by moving a position along it.
 * Building calls go through canBuild, those that add a tween also through adopt, and then fix an
 * item's start and span while duration_ grows to cover it. During play Tween::goTo calls applyAt,
 * which turns loop and inner time into a position for forwardTo or backwardTo. Those drive the
 * children directly, using each item's pos and done to know what this pass has already shown.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {

Sequence::Sequence() : Tween(0) { setEase(Ease::Linear); }

bool Sequence::canBuild(const char* what) const {
    if (isActive() && !hasStarted()) return true;
    Log::warning(std::string("sequence ") + what + " ignored: the sequence already runs or ended");
    return false;
}

// The refusals come before any change, so a refused tween stays with its manager and runs on its
// own.
bool Sequence::adopt(const TweenPtr& tween) {
    if (!tween) {
        Log::warning("sequence: no tween to add");
        return false;
    }
    if (tween.get() == this || tween->owner_) {
        Log::warning("sequence: the tween already belongs to a sequence");
        return false;
    }
    if (!tween->isActive() || tween->hasStarted()) {
        Log::warning("sequence: only a tween that has not run can join a sequence");
        return false;
    }
    // An endless child with a length has an infinite fullDuration, which would make duration_
    // infinite and put later appends out of reach.
    if (tween->loops() < 0) {
        Log::warning("sequence: an endless tween inside a sequence plays once");
        tween->setLoops(1, tween->loopType());
    }
    if (tween->manager_) tween->manager_->release(*tween);
    tween->owner_ = this;
    // Values read when the tween was made are stale by the time the sequence reaches it.
    tween->captured_ = tween->fromMode_;
    tween->zeroApplied_ = false;
    return true;
}

// Start and span are copied here, so changing the child's delay or loops afterwards does not move
// it. With duration_ 2, appending a tween of delay 0.5 and length 1 gives start 2.5 and duration_
// 3.5. lastStart_ stays 2, without the delay, so a joined tween adds just its own.
void Sequence::place(const TweenPtr& tween, float at) {
    Item item;
    item.start = std::max(0.f, at) + tween->delay();
    item.span = tween->fullDuration();
    item.tween = tween;
    lastStart_ = std::max(0.f, at);
    duration_ = std::max(duration_, item.start + item.span);
    items_.push_back(std::move(item));
}

Sequence& Sequence::append(const TweenPtr& tween) {
    if (canBuild("append") && adopt(tween)) place(tween, duration_);
    return *this;
}

Sequence& Sequence::join(const TweenPtr& tween) {
    if (canBuild("join") && adopt(tween)) place(tween, lastStart_);
    return *this;
}

Sequence& Sequence::insert(float at, const TweenPtr& tween) {
    if (!std::isfinite(at) || at < 0) {
        Log::warning("sequence insert at " + std::to_string(at) + " is not a time; using 0");
        at = 0;
    }
    if (canBuild("insert") && adopt(tween)) place(tween, at);
    return *this;
}

Sequence& Sequence::prepend(const TweenPtr& tween) {
    if (!canBuild("prepend") || !adopt(tween)) return *this;
    const float span = tween->delay() + tween->fullDuration();
    // Everything already placed makes room for the new child's delay and length. lastStart_ then
    // becomes 0, so a following join runs beside the prepended tween.
    for (auto& item : items_) item.start += span;
    duration_ += span;
    lastStart_ = 0;
    Item item;
    item.tween = tween;
    item.start = tween->delay();
    item.span = tween->fullDuration();
    items_.insert(items_.begin(), std::move(item));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (!canBuild("interval")) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::warning("sequence interval " + std::to_string(seconds) + " is not a time; ignored");
        return *this;
    }
    // lastStart_ is left alone, so a join after the gap still lines up with the tween before it.
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (!canBuild("interval")) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::warning("sequence interval " + std::to_string(seconds) + " is not a time; ignored");
        return *this;
    }
    for (auto& item : items_) item.start += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(Callback fn) { return insertCallback(duration_, std::move(fn)); }

// Callbacks do not touch lastStart_ either: join after a callback aligns with the last tween. An
// unusable time becomes 0 without a warning.
Sequence& Sequence::insertCallback(float at, Callback fn) {
    if (!canBuild("callback")) return *this;
    if (!std::isfinite(at) || at < 0) at = 0;
    Item item;
    item.callback = std::move(fn);
    item.start = at;
    duration_ = std::max(duration_, at);
    items_.push_back(std::move(item));
    return *this;
}

void Sequence::killChildren() {
    for (auto& item : items_)
        if (item.tween) item.tween->killQuietly();
}

void Sequence::rewind() {
    // Latest first, so the earliest child's start value is the one left showing.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween) it->tween->rewindNested();
        it->pos = 0;
        it->done = false;
    }
}

void Sequence::forwardTo(float t) {
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // Items are stored in the order they were added, not by start time, so a late one must not
        // end the loop.
        if (item.done || t < item.start) continue;
        const float local = std::min(t - item.start, item.span);
        // Marked before the child or callback runs. A callback has span 0, so local is 0 and it is
        // done at its first visit, firing once per forward pass.
        if (local >= item.span) item.done = true;
        item.pos = local;
        if (!item.tween) {
            fire(item.callback, "sequence");
        } else if (item.tween->isActive()) {
            item.tween->goTo(local);
        }
        // The call just made may have killed this sequence; the remaining items must then stay
        // untouched.
        if (!isActive()) return;
    }
}

// Undoes children from the last to the first, without firing callbacks. A child that was never
// captured has shown nothing and is skipped.
void Sequence::backwardTo(float t) {
    for (size_t n = items_.size(); n-- > 0;) {
        Item& item = items_[n];
        if (!item.tween || !item.tween->captured_ || !item.tween->isActive()) continue;
        const float local = std::clamp(t - item.start, 0.f, item.span);
        // Moves a child back, never forward: one already at or before this position keeps its
        // value.
        if (local >= item.pos) continue;
        item.pos = local;
        item.done = false;
        item.tween->goToQuiet(local);
    }
}

void Sequence::applyAt(float inner, int loop) {
    const bool yoyo = loopType() == LoopType::Yoyo;
    const bool backward = yoyo && (loop & 1);
    // shownLoop_ is -1 before the first pass, which needs no reset. A restart rewinds the
    // children; a yoyo turning forward again finds them at their start already and just needs the
    // done flags cleared so that they and the callbacks play again.
    if (loop != shownLoop_) {
        if (shownLoop_ >= 0) {
            if (!yoyo) {
                rewind();
            } else if (!backward) {
                for (auto& item : items_) item.done = false;
            }
        }
        shownLoop_ = loop;
    }
    if (backward) {
        // Odd yoyo loops run from the end: with duration 3 and inner 1 the position is 2.
        backwardTo(duration_ - inner);
    } else {
        forwardTo(inner);
    }
}

}  // namespace engine
