#pragma once
#include "engine/core/Engine.h"

// Pops a test object from a test button.
class TestGameController : public engine::Component {
public:
    engine::Ref<engine::GameObject> testObj;

    void ShowObj();
};
