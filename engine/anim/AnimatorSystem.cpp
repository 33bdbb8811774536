/*
 * Ticks the registered animators once per frame from a callback in the App's animator phase, which
 * the constructor hooks up and the destructor removes. Animators may be added or removed while a
 * pass runs: a removal then only nulls the slot, and the outermost tick compacts the list
 * afterwards.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"

namespace engine {

AnimatorSystem::AnimatorSystem(App& app) : app_(app) {
    App* a = &app;
    // Looked up on every call so a removed service is never called through a stale pointer.
    token_ = app.addSystem(App::Phase::Animators, [a] {
        if (auto* s = a->service<AnimatorSystem>()) s->tick(a->time().deltaTime, a->time().unscaledDeltaTime);
    });
}

AnimatorSystem::~AnimatorSystem() { app_.removeSystem(token_); }

AnimatorSystem* AnimatorSystem::existing() {
    App* app = App::current();
    return app ? app->service<AnimatorSystem>() : nullptr;
}

AnimatorSystem* AnimatorSystem::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* s = app->service<AnimatorSystem>()) return s;
    auto s = std::make_shared<AnimatorSystem>(*app);
    app->setService(s);
    return s.get();
}

void AnimatorSystem::add(Animator* animator) {
    // Adding twice has no effect, so an animator advances once per pass.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing here would shift later animators down, so the running loop would skip one and index
    // past the end.
    if (ticking_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

size_t AnimatorSystem::count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::tick(double scaledDt, double unscaledDt) {
    // A depth, not a flag: a nested tick must not compact the list under the outer loop.
    ++ticking_;
    // Animators enabled during the pass start on the next frame.
    const size_t n = animators_.size();
    // Indexed because an add during the pass may reallocate the vector.
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->tick(scaledDt, unscaledDt);
    --ticking_;
    if (!ticking_ && holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

}  // namespace engine
