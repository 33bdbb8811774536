#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "round/IRoundClock.h"
#include "round/stage/DoTrigger.h"
#include "state/PortRef.h"

// Fires its triggers once, on the first frame the song has played past `timeTrigger`.
class TimeMusicTrigger : public engine::Component {
public:
    // The running round's clock; the round controller sets it and it empties with the round.
    static inline PortRef<IRoundClock> roundClock;

    float timeTrigger = 0.f;
    std::vector<engine::Ref<DoTrigger>> listTrigger;
    bool isTriggered = false;

protected:
    void update() override;
};
