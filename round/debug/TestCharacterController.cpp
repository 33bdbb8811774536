/*
 * Drives one character from the keyboard for trying out its animations. Keys 0, 1 and 2 choose the
 * mode (hold, sing, miss), and the arrow keys then trigger it through PressDirection and
 * ReleaseDirection.
 */
#include "round/debug/TestCharacterController.h"

#include <array>

#include "round/stage/Character.h"

namespace {
// The position is the direction number passed to the character: left is 0, right is 3.
constexpr std::array<const char*, 4> kArrows = {"left", "down", "up", "right"};
}

void TestCharacterController::start() { character = engine::findObjectOfType<Character>(); }

void TestCharacterController::update() {
    const engine::Touches& frame = engine::Touches::current();
    if (frame.keyDown("0")) isSingMode = isMissMode = false;
    if (frame.keyDown("1")) {
        isSingMode = true;
        isMissMode = false;
    }
    if (frame.keyDown("2")) {
        isMissMode = true;
        isSingMode = false;
    }
    for (int d = 0; d < 4; ++d) {
        if (frame.keyDown(kArrows[static_cast<size_t>(d)])) PressDirection(d);
        if (frame.keyUp(kArrows[static_cast<size_t>(d)])) ReleaseDirection(d);
    }
}

void TestCharacterController::PressDirection(int direction) {
    Character* c = character.get();
    if (!c) return;
    if (isSingMode)
        c->Sing(direction);
    else if (isMissMode)
        c->MissNote(direction);
    else
        c->SingLongStart(direction);
}

void TestCharacterController::ReleaseDirection(int direction) {
    Character* c = character.get();
    // Only hold mode has something to end, as sing and miss act on the press alone.
    if (!c || isSingMode || isMissMode) return;
    c->SingLongEnd(direction);
}
