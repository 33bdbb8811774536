#pragma once

// The running round's song position, as stage decorations read it.
class IRoundClock {
public:
    virtual ~IRoundClock() = default;
    virtual float GetCurrentTimePlay() = 0;
};
