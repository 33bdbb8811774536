#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"
#include "engine/core/world/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

class Sequence;
class Tweens;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // each loop continues from where the last one ended
};

// Base of everything the tween manager runs: timing, loops, delay, ease, callbacks, id and
// target. Concrete tweens say what a point in time looks like (applyAt). A tween is held by
// shared_ptr; a handle to one that ended is still safe to call (every control is a no-op).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = InlineFunction<void()>;
    using EaseFunction = std::function<float(float)>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- options (chainable) ----
    Tween& setEase(Ease ease);
    Tween& setEase(EaseFunction curve);  // t 0..1 -> eased; empty falls back to the named ease
    // loops: 1 plays once, -1 never ends. 0 is taken as 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setDelay(float seconds);
    Tween& setId(TweenId id);
    // The tween ends quietly (no callbacks) once the target is destroyed.
    Tween& setTarget(const Object* target);
    // Runs on unscaled time, so it goes on while the time scale is 0.
    Tween& setRealTime(bool realTime = true);
    Tween& setAutoKill(bool autoKill);
    // The end value is taken as an offset from the start value.
    Tween& setRelative(bool relative = true);
    // Runs from the given value to the current one; the start is applied at once.
    Tween& from(bool relative = false);

    Tween& onStart(Callback fn);
    Tween& onUpdate(Callback fn);
    Tween& onStepComplete(Callback fn);
    Tween& onComplete(Callback fn);
    Tween& onKill(Callback fn);

    // ---- control ----
    // Removes the tween; with complete it first jumps to the end (running the callbacks).
    void kill(bool complete = false);
    // Jumps to the end and fires the completion callbacks. An endless tween ends after the loop
    // it is in.
    void complete();
    void pause();
    void play();
    void togglePause();

    // ---- state ----
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && playing_ && !complete_; }
    bool isComplete() const { return complete_; }
    bool hasStarted() const { return started_; }
    bool isNested() const { return owner_ != nullptr; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    int completedLoops() const { return completedLoops_; }
    float elapsed() const { return elapsed_; }
    // Duration of all loops; infinity for an endless tween.
    float fullDuration() const;
    const TweenId& id() const { return id_; }
    bool realTime() const { return realTime_; }
    bool hasTarget() const { return hasTarget_; }
    // True when this tween has the target (a live object) or the id.
    bool matches(const TweenId& idOrTarget) const;
    bool matchesTarget(const TweenId& target) const;

protected:
    explicit Tween(float duration);

    // Reads start values; runs when the tween first plays (after its delay).
    virtual void capture() {}
    // Recomputes start/end after capture or an option change (relative, from).
    virtual void refreshEnds() {}
    // Shows the tween at `inner` seconds into loop `loop` (0 <= inner <= duration).
    virtual void applyAt(float inner, int loop) = 0;
    // Last step of a completion, before onComplete.
    virtual void reachedEnd() {}
    // Whether a zero-length tween shows its end inside the creating call.
    virtual bool appliesAtCreation() const { return true; }
    virtual void killChildren() {}

    float eased(float t) const;
    void setDuration(float d) { duration_ = d; }
    // Runs fn, logging and swallowing whatever it throws.
    static void fire(const Callback& fn, const char* what);

    float duration_ = 0;
    bool relative_ = false;
    bool fromMode_ = false;

private:
    friend class Tweens;
    friend class Sequence;

    // Called by the manager once a frame with the frame's time.
    void advance(float dt);
    // Moves to `total` seconds after the delay, forwards, firing callbacks on the way.
    void goTo(float total);
    // Moves to `total` without callbacks (a sequence running backwards).
    void goToQuiet(float total);
    // Back to the start without callbacks; a sequence loop starting again.
    void rewindNested();
    bool render(float inner, int loop);
    bool targetGone() const;
    void killQuietly();
    void ensureCaptured();
    void optionsChanged();
    void appliedAtCreation();
    void releaseCallbacks();

    EaseFunction customEase_;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float delayLeft_ = 0;
    float elapsed_ = 0;
    int completedLoops_ = 0;
    TweenId id_;
    TweenId target_;
    std::weak_ptr<void> targetLife_;
    bool hasTarget_ = false;
    bool realTime_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool captured_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool zeroApplied_ = false;
    Sequence* owner_ = nullptr;
    Tweens* manager_ = nullptr;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
