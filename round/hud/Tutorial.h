#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// Pages of pictures with a caption; its button turns the page, past the last one it closes.
class Tutorial : public engine::Component {
public:
    int currentStep = 0;
    int maxStep = 3;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<std::string> descriptions;
    engine::Ref<engine::ui::Image> currentImage;
    engine::Ref<engine::ui::Text> currentDescription;

    void show();
    void hide();
    void init();
    void nextStep();

protected:
    void start() override;

private:
    void showPage(int page);
};
