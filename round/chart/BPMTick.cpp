/*
 * Adds up frame time, fires a tick when it passes the next beat, and hands the tempo to the
 * subscribed receivers. Receivers are picked up in start() and again before each later dispatch,
 * so objects appended to listTick during the round join in. onDestroy() gives the subscriptions
 * back.
 */
#include "round/chart/BPMTick.h"

#include <cmath>
#include <limits>

void BPMTick::DispatchTick(int value) {
    if (started_) subscribeReceivers();
    onTick.raise(value);
}

void BPMTick::start() {
    started_ = true;
    subscribeReceivers();
}

void BPMTick::subscribeReceivers() {
    // The stage appends its decorations once the clock runs; the list is only ever appended to.
    for (; receiversSeen_ < listTick.size(); ++receiversSeen_) {
        engine::GameObject* object = listTick[receiversSeen_].get();
        // An empty entry, or one without an ITick, counts as seen and is not tried again.
        if (!object) continue;
        auto* receiver = object->getComponent<ITick>();
        if (!receiver) continue;
        // The receiver may be destroyed before this clock: the handle then reads as null.
        engine::Ref<engine::Component> alive(dynamic_cast<engine::Component*>(receiver));
        subscribed_.push_back(onTick.subscribe([alive, receiver](int value) {
            engine::Component* c = alive.get();
            if (!c || c->isDestroyRequested() || !c->gameObject() || c->gameObject()->isDestroyRequested()) return;
            receiver->Tick(value);
        }));
    }
}

void BPMTick::update() { countBeat(engine::Time::deltaTime()); }

void BPMTick::onDestroy() {
    for (auto token : subscribed_) onTick.unsubscribe(token);
    subscribed_.clear();
}

bool BPMTick::tempoUsable(int value) {
    if (value > 0) {
        warnedTempo_ = false;
        return true;
    }
    if (!warnedTempo_) {
        warnedTempo_ = true;
        engine::Log::warning("BPMTick " + name() + ": bpm " + std::to_string(value) + " cannot tick; no beats");
    }
    return false;
}

bool BPMTick::countBeat(float dt) {
    elapsed += dt;
    if (!tempoUsable(bpm)) return false;
    const double period = 60.0 / bpm;
    if (!(elapsed > period * beatIndex)) return false;
    // At bpm 120 the period is 0.5 s: the first frame with time on it fires and sets beatIndex to
    // 1. If a long frame then brings elapsed to 1.7, the result is floor(3.4) + 1 = 4, so missed
    // beats collapse into one tick.
    const double next = std::floor(elapsed / period) + 1;
    beatIndex = next >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(next);
    DispatchTick(bpm);
    return true;
}
