#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/world/SceneManager.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ProgressBar;

// The boot scene's only component: loads "Main" in the background at once and draws the load's
// progress as a bar and a percent; a slow load turns the percent into a hint to go online.
class LoadingScreen : public engine::Component {
public:
    static constexpr const char* kTargetScene = "Main";
    static constexpr const char* kNetworkHint = "Bật mạng để tải bài hát mới...";

    engine::Ref<engine::ui::Image> fill;
    // Draws the fill when there is one (the same widths, from the bar's own component).
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<engine::ui::Text> percentText;  // optional
    float minFillWidth = 76.86f;
    float maxFillWidth = 634.32f;
    float elapsedTime = 0;
    std::shared_ptr<engine::AsyncOperation> loadOperation;
    // The game's configured hint time; the boot scene copies it in (this layer cannot read the
    // game's configuration itself).
    int networkHintTimeMs = 15000;

    // Bar width for a progress.
    float FillWidth(float progress) const;
    // The label for a progress after `elapsed` seconds on screen.
    std::string LabelText(float progress, float elapsed) const;

protected:
    void start() override;
    void update() override;
};
