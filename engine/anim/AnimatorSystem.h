#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class App;
class Animator;

// The enabled animators of one App, advanced in its animator phase. Disabled animators are not
// in the list, so they cost nothing per frame.
class AnimatorSystem {
public:
    explicit AnimatorSystem(App& app);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The running App's system, made on first use; null without a running App.
    static AnimatorSystem* current();
    // The running App's system if it was made already.
    static AnimatorSystem* existing();

    void add(Animator* animator);
    void remove(Animator* animator);
    size_t count() const;
    void tick(double scaledDt, double unscaledDt);

private:
    App& app_;
    int token_ = 0;
    std::vector<Animator*> animators_;
    int ticking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
