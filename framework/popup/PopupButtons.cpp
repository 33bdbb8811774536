/*
 * Rewires and relabels popup buttons; both functions do nothing on an empty reference, so a popup
 * template may leave a button out.
 */
#include "framework/popup/PopupButtons.h"

#include "engine/core/world/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"

namespace popupbuttons {

void bind(const engine::Ref<engine::ui::Button>& button, std::function<void()> handler) {
    engine::ui::Button* b = button.get();
    if (!b) return;
    // Clearing first keeps repeated binds from stacking up, so one click runs one handler.
    b->onClick.clear();
    b->onClick.subscribe(std::move(handler));
}

void setLabel(const engine::Ref<engine::ui::Button>& button, const std::string& text) {
    engine::ui::Button* b = button.get();
    if (!b) return;
    if (auto* label = b->gameObject()->getComponentInChildren<engine::ui::Text>(true)) {
        label->text = text;
        textfit::fit(*label);
    }
}

}  // namespace popupbuttons
