#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

class SongUI;

// Small builders for the song list scene: UI children on the 1080x1920 reference canvas, the
// generated pictures of art/songlist (a flat colour stands in when a picture is missing) and
// labels in the title's palette.
namespace songlist_widgets {

// The title and round palette.
inline const engine::Color kInk = engine::Color::rgb255(43, 29, 46);  // as the menu kit's
inline const engine::Color kPlum = engine::Color::rgb255(90, 47, 94);
inline const engine::Color kCream = engine::Color::rgb255(255, 243, 214);
inline const engine::Color kGold = engine::Color::rgb255(246, 211, 122);
inline const engine::Color kRose = engine::Color::rgb255(255, 90, 120);
inline const engine::Color kGreen = engine::Color::rgb255(47, 158, 68);
inline const engine::Color kSky = engine::Color::rgb255(79, 195, 247);
inline const engine::Color kMuted = engine::Color::rgb255(155, 138, 166);
inline const engine::Color kNight = engine::Color::rgb255(29, 20, 51);

engine::RectTransform* rectOf(engine::GameObject* go);
engine::GameObject* uiChild(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                            engine::Vector2 position);
engine::GameObject* fullScreen(engine::GameObject* parent, const std::string& name);
// Anchors the object at the top centre, `y` below the top edge (negative).
void anchorTop(engine::GameObject* go, float y);
// The picture art/songlist/<name>, shared by every scene of the run (those of panels built hidden:
// decoded when first drawn, held by the scene); null when missing.
std::shared_ptr<engine::Sprite> art(const std::string& name);
// Decodes the song list's pictures shown from the start at once, on several threads (the first
// visit of a run).
void preloadArt();
// An image of the picture, or of the flat colour when the picture is missing.
engine::ui::Image* image(engine::GameObject* go, const std::string& artName, engine::Color fallback);
engine::ui::Text* label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                        engine::Vector2 box, engine::Vector2 position, engine::Color colour,
                        engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool bold = true);
// A button on the object (it needs a raycast target, e.g. its image) calling `fn` on a tap.
void onTap(engine::GameObject* go, std::function<void()> fn);
engine::GameObject* findDescendant(engine::GameObject* root, const std::string& name);
// The row's difficulty picker.
void buildRowPicker(engine::GameObject* picker, SongUI* row);

}  // namespace songlist_widgets
