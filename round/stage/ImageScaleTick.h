#pragma once
#include "engine/core/Engine.h"
#include "round/chart/ITick.h"

// Pulses the object's scale on every beat: out to `scale`, then back to rest.
class ImageScaleTick : public engine::Component, public ITick {
public:
    engine::Vector2 scale{1.1f, 1.1f};
    float time = 0.5f;
    engine::Vector2 restScale{1.f, 1.f};

    void Tick(int bpm) override;
    void ScaleBack();

protected:
    void start() override;

private:
    void takeRest();
    bool hasRest_ = false;
};
