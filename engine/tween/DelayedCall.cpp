#include "engine/tween/DelayedCall.h"

namespace engine {

DelayedCall::DelayedCall(float seconds, Callback fn) : Tween(seconds), fn_(std::move(fn)) {
    setEase(Ease::Linear);
}

void DelayedCall::reachedEnd() {
    // Moved out so the call runs once even if the tween is completed again.
    Callback fn = std::move(fn_);
    fn_ = nullptr;
    fire(fn, "delayed");
}

}  // namespace engine
