#pragma once
#include <functional>
#include <string>

#include "engine/core/world/Object.h"

namespace engine::ui {
class Button;
}

// What every popup does with its buttons: drop the template's listeners and bind its own, and
// write a button's label into the first text under it.
namespace popupbuttons {
void bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> handler);
void setLabel(const engine::Ref<engine::ui::Button>& button, const std::string& text);
}  // namespace popupbuttons
