#pragma once

namespace engine {
class GameObject;
}

// The menus' promotional row: the banner area at the bottom of the canvas (kept free for the
// network banner) lifting a row that holds the promotional slot, the share button "BtnShare" and
// the button "BtnMoreGames" that opens the promotional panel.
struct PromoWidgets {
    static constexpr const char* kSlotId = "menu_banner";
    // Builds the row and the panel on `canvas` (a menu scene's root canvas).
    static void build(engine::GameObject* canvas);
};
