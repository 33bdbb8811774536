/*
 * Wraps each scripted call in an InputEvent and pushes it onto the one Input queue, so call order
 * is queue order. Positions go in as given, with no pixel-to-canvas conversion.
 */
#include "engine/backend/headless/TestInput.h"

namespace engine {

TestInput::TestInput(App& app) : input_(app) {}

void TestInput::touch(int id, TouchPhase phase, float x, float y) {
    input_.push(InputEvent::touchEvent(id, phase, {x, y}));
}

void TestInput::pressKey(const std::string& name) {
    holdKey(name);
    releaseKey(name);
}

void TestInput::holdKey(const std::string& name) { input_.push(InputEvent::key(InputEvent::Kind::KeyDown, name)); }

void TestInput::releaseKey(const std::string& name) { input_.push(InputEvent::key(InputEvent::Kind::KeyUp, name)); }

// The horizontal part is fixed at 0, so scripts scroll vertically only.
void TestInput::wheel(float x, float y, float notches) {
    input_.push(InputEvent::wheelEvent({x, y}, {0, notches}));
}

void TestInput::typeText(const std::string& utf8) { input_.push(InputEvent::typed(utf8)); }

}  // namespace engine
