#pragma once
#include <functional>

// A component that reacts to the music's beats.
class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick(int bpm) = 0;
};

using TickHandler = std::function<void(int)>;
