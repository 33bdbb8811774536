#pragma once
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

namespace engine {

// Tweens and calls laid out on one time line. The sequence owns its tweens: they leave the
// manager and run only through it. It can be built until it first plays; children run on the
// sequence's clock (its own ease is not applied). Incremental loops play as restarts.
class Sequence : public Tween {
public:
    Sequence();

    Sequence& append(const TweenPtr& tween);
    // At the start time of the tween appended or inserted last.
    Sequence& join(const TweenPtr& tween);
    Sequence& insert(float at, const TweenPtr& tween);
    Sequence& prepend(const TweenPtr& tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(Callback fn);
    Sequence& insertCallback(float at, Callback fn);

    size_t childCount() const { return items_.size(); }

protected:
    void applyAt(float inner, int loop) override;
    bool appliesAtCreation() const override { return false; }
    void killChildren() override;

private:
    struct Item {
        TweenPtr tween;     // or
        Callback callback;  // a call at `start`
        float start = 0;
        float span = 0;
        float pos = 0;      // where the child was last shown
        bool done = false;  // reached its end in this pass
    };

    bool canBuild(const char* what) const;
    bool adopt(const TweenPtr& tween);
    void place(const TweenPtr& tween, float at);
    void forwardTo(float t);
    void backwardTo(float t);
    void rewind();

    std::vector<Item, TweenAllocator<Item>> items_;
    float lastStart_ = 0;
    int shownLoop_ = -1;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
