#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "round/chart/ITick.h"

// Turns a tempo into one tick per beat for the objects of `listTick`. On its own it counts beats
// from the frame time; the music controller derives from it with its own count and calls
// DispatchTick.
class BPMTick : public engine::Component {
public:
    int bpm = 0;
    // Receivers are subscribed when the component starts; entries appended later are subscribed
    // before the next beat goes out.
    std::vector<engine::Ref<engine::GameObject>> listTick;
    int beatIndex = 0;
    float elapsed = 0;
    engine::Signal<int> onTick;

    void DispatchTick(int bpm);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

    // The own count for one frame of `dt` seconds; true when a beat fired.
    bool countBeat(float dt);
    // False (warning once until the tempo is valid again) when `value` cannot make a beat.
    bool tempoUsable(int value);

private:
    // Subscribes the entries of listTick not seen yet.
    void subscribeReceivers();

    std::vector<engine::Signal<int>::Token> subscribed_;
    size_t receiversSeen_ = 0;
    bool started_ = false;
    bool warnedTempo_ = false;
};
