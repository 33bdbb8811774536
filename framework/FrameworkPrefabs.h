#pragma once

namespace engine {
class Resources;
}

// Registers the framework's object templates ("AlphaLoadingCanvas", "SceneLoadingCanvas",
// "Toast") and routes the data layer's loading calls to the real overlay.
void registerFrameworkPrefabs(engine::Resources& resources);

// Sorting orders of the overlay canvases: above every screen and popup.
constexpr int kSceneLoadingSortingOrder = 900;
constexpr int kAlphaLoadingSortingOrder = 1000;
