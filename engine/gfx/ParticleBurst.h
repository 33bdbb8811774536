#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"

namespace engine {

// A small burst of sparks flying out of the object's position and fading, in world space. The
// engine has no particle system; this stands in wherever the game plays one.
class ParticleBurst : public engine::Component {
public:
    engine::Color startColor = engine::Color::white();
    int count = 12;
    float sparkLife = 0.5f;
    float speed = 2.5f;
    float sparkScale = 2.f;
    int sortingOrder = 20;

    void Play();
    // The colour of the next bursts and of the sparks in flight.
    void setColor(engine::Color color);
    void Stop();
    bool isPlaying() const { return playing_; }
    // Sparks currently shown.
    int aliveCount() const;

protected:
    void update() override;

private:
    struct Spark {
        engine::Ref<engine::GameObject> object;
        engine::Vector3 direction;
    };
    void ensureSparks();
    std::vector<Spark> sparks_;
    float age_ = 0.f;
    bool playing_ = false;
};

}  // namespace engine
