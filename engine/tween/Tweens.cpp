/*
 * Keeps the list of running tweens and advances them once a frame from a system registered with
 * the App. Callbacks may add, kill or release tweens in the middle of a walk, so walks go by index
 * up to a count taken at the start, and entries are not erased on the spot. While updating_ is
 * above 0 removals just set dirty_; the outermost walk then lets purge() compact the list. A tween
 * belongs to this manager as long as its manager_ points here, whatever the list still holds.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

Tweens::Tweens(App& app) : app_(&app) {
    system_ = app.addSystem(App::Phase::Tweens, [this] {
        const TimeState& t = app_->time();
        update(static_cast<float>(t.deltaTime), static_cast<float>(t.unscaledDeltaTime));
    });
}

// The system goes first because its lambda captures this. Handles can outlive the manager, so
// their back pointers are cleared too.
Tweens::~Tweens() {
    if (system_) app_->removeSystem(system_);
    for (auto& t : tweens_) t->manager_ = nullptr;
}

// The manager is made on first use and kept as an App service. While the App quits an existing one
// is still returned, but no new one is made.
Tweens* Tweens::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* existing = app->service<Tweens>()) return existing;
    if (app->isQuitting()) return nullptr;
    auto made = std::make_shared<Tweens>(*app);
    app->setService(made);
    return made.get();
}

void Tweens::add(const TweenPtr& tween) {
    // A tween that already has a manager or sits in a sequence is refused, or it would be advanced
    // twice per frame.
    if (!tween || !tween->isActive() || tween->manager_ || tween->owner_) return;
    tween->manager_ = this;
    tweens_.push_back(tween);
    try {
        tween->appliedAtCreation();
    } catch (const std::exception& e) {
        Log::error(std::string("tween failed when made: ") + e.what());
        tween->killQuietly();
    }
}

// The list entry stays until purge(), which keeps the indexes of a running walk valid.
void Tweens::release(Tween& tween) {
    if (tween.manager_ != this) return;
    tween.manager_ = nullptr;
    dirty_ = true;
}

void Tweens::purge() {
    if (updating_ > 0 || !dirty_) return;
    dirty_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [this](const TweenPtr& t) {
                                     // A tween that was released but is still active leaves the
                                     // list with its callbacks intact; just ended ones lose them.
                                     if (t->isActive() && t->manager_ == this) return false;
                                     if (t->manager_ == this) t->manager_ = nullptr;
                                     // Captured state goes now, even while a caller keeps a handle.
                                     if (!t->isActive()) t->releaseCallbacks();
                                     return true;
                                 }),
                  tweens_.end());
}

void Tweens::update(float dt, float unscaledDt) {
    // A counter and not a flag, since a callback can start a kill walk inside this one: it goes 1,
    // 2, 1, and purge() waits for 0.
    ++updating_;
    // Tweens made during this pass (by callbacks) start next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The raw pointer survives a push_back that moves the vector, because the tween itself
        // lives on the heap and its entry is not erased during the walk.
        Tween* t = tweens_[i].get();
        if (t->manager_ != this) continue;
        // A throwing tween is stopped alone; the rest of the list still gets its frame.
        try {
            t->advance(t->realTime_ ? unscaledDt : dt);
        } catch (const std::exception& e) {
            Log::error(std::string("tween failed and was stopped: ") + e.what());
            t->killQuietly();
        } catch (...) {
            Log::error("tween failed and was stopped");
            t->killQuietly();
        }
        if (!t->isActive()) dirty_ = true;
    }
    --updating_;
    purge();
}

template <class Fn>
int Tweens::forMatching(const TweenId& idOrTarget, bool targetOnly, Fn fn) {
    // An empty key must not match tweens that were given no id.
    if (idOrTarget.empty()) return 0;
    ++updating_;
    int hits = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->manager_ != this || !t->isActive()) continue;
        if (!(targetOnly ? t->matchesTarget(idOrTarget) : t->matches(idOrTarget))) continue;
        ++hits;
        fn(*t);
        if (!t->isActive()) dirty_ = true;
    }
    --updating_;
    purge();
    return hits;
}

int Tweens::kill(const TweenId& idOrTarget, bool complete) {
    return forMatching(idOrTarget, false, [complete](Tween& t) { t.kill(complete); });
}

int Tweens::killTarget(const TweenId& target, bool complete) {
    return forMatching(target, true, [complete](Tween& t) { t.kill(complete); });
}

int Tweens::killAll(bool complete) {
    return forAll(false, [complete](Tween& t) { t.kill(complete); });
}

int Tweens::complete(const TweenId& idOrTarget) {
    return forMatching(idOrTarget, false, [](Tween& t) { t.complete(); });
}

int Tweens::completeAll() {
    return forAll(true, [](Tween& t) { t.complete(); });
}

// Counts tweens before fn runs on them, so the result is how many were reached. With skipComplete,
// a tween that finished but is still active is passed over.
template <class Fn>
int Tweens::forAll(bool skipComplete, Fn fn) {
    ++updating_;
    int hits = 0;
    // Tweens started by a callback during the walk wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->manager_ != this || !t->isActive() || (skipComplete && t->isComplete())) continue;
        ++hits;
        fn(*t);
    }
    dirty_ = true;
    --updating_;
    purge();
    return hits;
}

int Tweens::pause(const TweenId& idOrTarget) {
    return forMatching(idOrTarget, false, [](Tween& t) { t.pause(); });
}

int Tweens::play(const TweenId& idOrTarget) {
    return forMatching(idOrTarget, false, [](Tween& t) { t.play(); });
}

bool Tweens::isTweening(const TweenId& idOrTarget) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) {
        return t->manager_ == this && t->isPlaying() && t->matches(idOrTarget) && !t->targetGone();
    });
}

// Tweens whose target is gone are left out even before the next update ends them. Of three tweens,
// one paused and one with a destroyed target, this counts 2 and playingCount() 1.
int Tweens::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [this](const TweenPtr& t) {
        return t->manager_ == this && t->isActive() && !t->targetGone();
    }));
}

int Tweens::playingCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [this](const TweenPtr& t) {
        return t->manager_ == this && t->isPlaying() && !t->targetGone();
    }));
}

}  // namespace engine
