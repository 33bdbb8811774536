#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "framework/toast/IToastCache.h"

namespace engine {
class RectTransform;
namespace ui {
class Text;
}
}  // namespace engine

// One short notice: starts at a fixed height under the holder, rises 50 units in 2.5 s and goes
// back to its cache. The label takes the height of its words, up to three lines (a longer message
// is set smaller, then shortened with "…"); the plate frames it and grows upwards from its start
// when the template pivots it at its bottom.
class Toast : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textLabel;
    engine::Ref<engine::RectTransform> rectTransform;
    std::string infoText;
    float startPosition = -400.f;
    IToastCache* cache = nullptr;
    std::function<void()> onDone;

    void showToast(IToastCache* cache, const std::string& text, std::function<void()> onDone);

    static constexpr float kRise = 50.f;
    static constexpr float kDuration = 2.5f;
    static constexpr float kPadding = 10.f;
    static constexpr float kMaxLines = 3.f;

private:
    void OnComplete();
    void FitBackgroundToText();
    void fitLabel(engine::ui::Text& label);
    float labelWidth_ = 0;
    float labelSize_ = 0;
    engine::Routine fitLater();
    engine::RoutineHandle fit_;
};
