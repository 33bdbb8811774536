#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class BannerArea;
class PopupWindowManager;
class SceneControllerBase;

// What every menu scene is built from: a root canvas carrying the scene controller (history,
// Escape closes the back popup, the scene overlay comes down at start), the popup manager with
// its layer above the screen and the message popups' templates, and small builders for the
// screens' pictures, labels and named buttons (scripts tap buttons by object name).
namespace menukit {

// The menus' palette, from the title and round art. Text on kInk or kPanel reads at > 7:1.
inline const engine::Color kInk{0.169f, 0.114f, 0.180f};      // #2b1d2e, outlines and dark text
inline const engine::Color kBackdrop{0.09f, 0.07f, 0.16f};    // the title's night sky
inline const engine::Color kPanel{0.353f, 0.247f, 0.451f};    // #5a3f73, panel fill
inline const engine::Color kCream{1.f, 0.953f, 0.839f};       // #fff3d6, light text
inline const engine::Color kGold{0.965f, 0.827f, 0.478f};     // #f6d37a, title ribbons
inline const engine::Color kAccent{0.98f, 0.55f, 0.22f};      // the title's play button

struct MenuScene {
    // The root canvas, and its "SafeArea", where the scene's content goes.
    engine::GameObject* root = nullptr;
    engine::GameObject* canvas = nullptr;
    SceneControllerBase* controller = nullptr;
    PopupWindowManager* popups = nullptr;
};

// The root canvas `canvasName` with the controller and the popup manager; popups made later
// draw above everything the scene adds to `canvas`.
MenuScene buildMenuScene(const std::string& canvasName);

// The scene's toast layer: toasts show above everything but the loading overlays, their holder
// `y` canvas units from its place in the menus' layout (up is positive).
engine::GameObject* buildToastLayer(float y);
// The banner strip of `canvas` (its last child, so drawn above the screen): each rect listed has
// its bottom edge kept on the top of the network banner, at any banner height.
BannerArea* liftAboveBanner(engine::GameObject* canvas, std::vector<engine::RectTransform*> lifted);

// Registers the packaged "CommonPopupWindow" template on the resources.
void registerPopupPrefabs();

// A packaged picture under assets/ ("art/menus/modeSelect/btnStory"); none when not built.
std::shared_ptr<engine::Sprite> art(const std::string& path);

engine::RectTransform* rectOf(engine::GameObject* go);
engine::GameObject* child(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                          engine::Vector2 position);
engine::GameObject* fullScreen(engine::GameObject* parent, const std::string& name);
// The picture, or `fallback` as a flat colour when the picture is not built.
engine::ui::Image* picture(engine::GameObject* parent, const std::string& name, const std::string& artPath,
                           engine::Vector2 size, engine::Vector2 position, engine::Color fallback);
engine::ui::Text* text(engine::GameObject* parent, const std::string& name, const std::string& value, float fontSize,
                       engine::Vector2 box, engine::Vector2 position, engine::Color color = kCream,
                       bool bold = true);
// A named button on a picture; the label is drawn only when the picture is missing (the art
// carries its own label) or when `alwaysLabel` is set (blank light art), in the dark ink.
engine::ui::Button* button(engine::GameObject* parent, const std::string& name, const std::string& artPath,
                           engine::Vector2 size, engine::Vector2 position, const std::string& label,
                           std::function<void()> onClick, bool alwaysLabel = false);

// The title backdrop's four notes, each swaying sideways about its own place over `parent`.
void floatingNotes(engine::GameObject* parent);

}  // namespace menukit
