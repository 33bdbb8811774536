#pragma once
#include "engine/core/world/Component.h"

class CustomFSMManager;

// The machine's sample: a controller with four states and no handlers of its own, ticked by
// nobody, so it sits in Start.
class FSMMSampleController : public engine::Component {
public:
    enum class SampleState : int { Start = 0, Playing = 1, Pause = 2, Result = 3 };

    FSMMSampleController();
    CustomFSMManager* fsm = nullptr;

protected:
    void start() override;
};
