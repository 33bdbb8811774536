#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Calls a function once after a time (scaled unless set to real time). Zero seconds means the
// next frame, never inside the creating call.
class DelayedCall : public Tween {
public:
    DelayedCall(float seconds, Callback fn);

protected:
    void applyAt(float, int) override {}
    void reachedEnd() override;
    bool appliesAtCreation() const override { return false; }

private:
    Callback fn_;
};

}  // namespace engine
