/*
 * Registers a scene that builds its whole test screen in code each time the builder runs. The
 * visible pieces hang from the area CanvasHelper returns and are placed by fractions of it: the
 * bars above 0.35 of the height, the label, picture, button and square below. A tap goes from the
 * button through a checked reference to the controller on the canvas root.
 */
#include "scenes/TestCard.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/fsm/FSMMSampleController.h"
#include "round/debug/TestGameController.h"
#include "state/catalogue/StringUtils.h"
#include "state/files/ImagePackLoader.h"

namespace {

// Places by anchors alone: with size and offset both zero, the rectangle is exactly the part of
// the parent between the two anchor points, so the layout follows the parent at whatever size it
// has.
engine::GameObject* child(engine::GameObject* parent, const char* name, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax) {
    auto* go = engine::GameObject::createWith<engine::RectTransform>(name);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->setParent(parent->transform(), false);
    rt->setAnchors(anchorMin, anchorMax);
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    return go;
}

}  // namespace

void registerTestCard(engine::App& app) {
    app.scenes().registerScene("TestCard", [] {
        using engine::Color;
        auto* root = engine::GameObject::createWith<engine::RectTransform>("TestCardCanvas");
        root->addComponent<engine::ui::Canvas>();
        root->addComponent<engine::ui::CanvasScaler>();
        engine::GameObject* area = CanvasHelper::install(root);

        const Color bars[] = {Color::white(), Color(1, 1, 0), Color(0, 1, 1), Color(0, 1, 0),
                              Color(1, 0, 1), Color(1, 0, 0), Color(0, 0, 1)};
        // Taken from the array, so adding or removing a colour changes the width of all the bars
        // and they still fill the row.
        const int n = static_cast<int>(std::size(bars));
        for (int i = 0; i < n; ++i) {
            // The cast to float keeps the division from rounding down to 0. With seven bars, the
            // third (i = 2) runs from 2/7 to 3/7, about 0.286 to 0.429, and each bar begins on the
            // fraction where the one before it ends.
            auto* bar = child(area, "Bar", {float(i) / n, 0.35f}, {float(i + 1) / n, 1.f});
            bar->addComponent<engine::ui::Image>()->color = bars[i];
        }
        // The label shows its own object's name, written by the text component at start.
        auto* label = child(area, "Ballad Lane — Đường", {0.f, 0.f}, {1.f, 0.35f});
        auto* text = label->addComponent<engine::ui::Text>();
        text->fontSize = 72;
        text->alignment = engine::TextAnchor::MiddleCenter;
        root->addComponent<StringUtils>()->tranlateText.emplace_back(text);

        // The data folder's "test.png", when there is one, in the label band's right corner.
        auto* picture = child(area, "TestPicture", {0.75f, 0.02f}, {0.98f, 0.15f});
        auto* raw = picture->addComponent<engine::ui::RawImage>();
        // The picture lies over the label's band and takes no touches there.
        raw->raycastTarget = false;
        picture->addComponent<ImagePackLoader>();

        // A test button that pops a white square beside it, above the label.
        auto* square = child(area, "TestObject", {0.26f, 0.265f}, {0.32f, 0.3f});
        // The square starts at 0.26 across, just right of the button's edge at 0.22, and takes no
        // touches itself.
        square->addComponent<engine::ui::Image>()->raycastTarget = false;
        auto* pop = root->addComponent<TestGameController>();
        pop->testObj = square;
        auto* buttonGo = child(area, "BtnTestPop", {0.04f, 0.25f}, {0.22f, 0.315f});
        buttonGo->addComponent<engine::ui::Image>()->color = Color(0.3f, 0.3f, 0.3f);
        // The handler holds a Ref and asks it for the controller on each tap, so a tap after the
        // controller is gone does nothing.
        engine::Ref<TestGameController> popRef(pop);
        buttonGo->addComponent<engine::ui::Button>()->onClick.subscribe([popRef] {
            if (TestGameController* p = popRef.get()) p->ShowObj();
        });
        // Anchors from 0 to 1 stretch the caption over the whole button; with its raycast off,
        // taps reach the button beneath.
        auto* caption = child(buttonGo, "Text", {0, 0}, {1, 1})->addComponent<engine::ui::Text>();
        caption->text = "Thử";
        caption->fontSize = 48;
        caption->alignment = engine::TextAnchor::MiddleCenter;
        caption->raycastTarget = false;

        // The state machine's sample, sitting in its first state; its changes go to the log.
        engine::GameObject::create("FSMMSampleController")->addComponent<FSMMSampleController>();
    });
}
