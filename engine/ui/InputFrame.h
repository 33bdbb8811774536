#pragma once
#include "engine/core/Input.h"
#include <string>

#include "engine/core/App.h"

namespace engine::ui {

// The running App's input frame, or null. Looked up through the service table so the UI library
// needs nothing from a backend.
inline const Touches* inputFrame() {
    App* app = App::current();
    return app ? app->service<Touches>() : nullptr;
}

inline bool frameKeyDown(const Touches& frame, const std::string& key) {
    for (auto& k : frame.keysDown)
        if (k == key) return true;
    return false;
}

// Text typed this frame (empty where the frame does not carry typed text yet).
template <class Frame = Touches>
std::string frameTextInput(const Frame& frame) {
    if constexpr (requires { frame.textInput; }) return std::string(frame.textInput);
    else return {};
}

}  // namespace engine::ui
