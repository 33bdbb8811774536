#pragma once
#include <string>

#include "engine/core/Engine.h"

class Character;

// Drives a character's poses from the keyboard: 0 long notes, 1 sing, 2 miss; arrows pick the
// direction.
class TestCharacterController : public engine::Component {
public:
    engine::Ref<Character> character;
    bool isSingMode = false;
    bool isMissMode = false;

    void PressDirection(int direction);
    void ReleaseDirection(int direction);

protected:
    void start() override;
    void update() override;
};
