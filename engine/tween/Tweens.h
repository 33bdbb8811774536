#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class App;

// Runs every top-level tween once a frame, in the order they were made, in the App's tween
// phase (after routines, before lateUpdate). One per App, as a service.
class Tweens {
public:
    explicit Tweens(App& app);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The running App's manager, made on first use; null when no App runs (or it is closing).
    static Tweens* current();

    // Takes the tween into the frame loop; a zero-length one shows its end at once.
    void add(const TweenPtr& tween);

    // One frame: scaled tweens get dt, real-time ones unscaledDt.
    void update(float dt, float unscaledDt);

    // By id, or by target when given an object; answers how many were hit.
    int kill(const TweenId& idOrTarget, bool complete = false);
    int killTarget(const TweenId& target, bool complete = false);
    int killAll(bool complete = false);
    int complete(const TweenId& idOrTarget);
    int completeAll();
    int pause(const TweenId& idOrTarget);
    int play(const TweenId& idOrTarget);
    bool isTweening(const TweenId& idOrTarget) const;
    // Live tweens, with their count of playing ones.
    int activeCount() const;
    int playingCount() const;

private:
    friend class Sequence;
    void release(Tween& tween);
    void purge();
    template <class Fn>
    int forMatching(const TweenId& idOrTarget, bool targetOnly, Fn fn);
    template <class Fn>
    int forAll(bool skipComplete, Fn fn);

    App* app_;
    int system_ = 0;
    std::vector<TweenPtr> tweens_;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
