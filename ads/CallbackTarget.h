#pragma once
#include <memory>
#include <string>

namespace engine {
class Object;
}

// What an advertisement callback belongs to: the scene that was active when it was asked for,
// or one object. Once that is gone the callback is dropped, so an ad that closes after its
// scene was left never calls into what the scene held.
class CallbackTarget {
public:
    CallbackTarget() = default;
    static CallbackTarget activeScene();
    static CallbackTarget object(const engine::Object* owner);

    bool alive() const;
    std::string describe() const;

private:
    int sceneId_ = 0;
    bool owned_ = false;
    std::weak_ptr<void> owner_;
};
