#include "framework/toast/Toast.h"

#include <algorithm>

#include "engine/tween/TweenHelpers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"

using namespace engine;

void Toast::showToast(IToastCache* toCache, const std::string& text, std::function<void()> done) {
    cache = toCache;
    onDone = std::move(done);
    infoText = text;
    textLabel = getComponent<ui::Text>();
    if (!textLabel) textLabel = gameObject()->getComponentInChildren<ui::Text>(true);
    rectTransform = dynamic_cast<RectTransform*>(transform());
    if (!rectTransform) {
        // Nothing to place or move: give the object back at once so callers go on.
        Log::error("Toast: the toast has no rect transform; \"" + text + "\" is not shown");
        OnComplete();
        return;
    }
    if (!textLabel) Log::error("Toast: the toast template has no text; \"" + text + "\" is shown without it");

    RectTransform* rt = rectTransform.get();
    rt->setAnchoredPosition({0.f, startPosition});
    if (auto* label = textLabel.get()) {
        label->text = text;
        fitLabel(*label);
    }

    if (fit_.running()) stopRoutine(fit_);
    fit_ = startRoutine(fitLater());

    transform()->setAsLastSibling();
    doKill(gameObject(), false);
    float endY = rt->anchoredPosition().y + kRise;
    auto tween = tweenTo([rt] { return rt->anchoredPosition().y; },
                         [rt](const float& y) { rt->setAnchoredPosition({rt->anchoredPosition().x, y}); }, endY,
                         kDuration, gameObject());
    tween->setEase(Ease::OutQuad).setId(gameObject());
    Ref<Toast> self(this);
    tween->onComplete([self] {
        if (Toast* t = self.get()) t->OnComplete();
    });
}

void Toast::fitLabel(ui::Text& label) {
    RectTransform* box = label.rectTransform();
    if (!box) return;
    // The template's width and size, kept for every later message of this pooled toast.
    if (labelWidth_ <= 0) {
        labelWidth_ = box->rect().width;
        labelSize_ = label.fontSize;
    }
    label.fontSize = labelSize_;
    const float lineHeight = label.layout().lineHeight;
    const float tallest = (lineHeight > 0 ? lineHeight : label.fontSize) * kMaxLines;
    box->setSizeDelta({labelWidth_, tallest});
    // A message longer than three lines is set smaller, then shortened, in its widest box; the
    // box then shrinks around the lines it holds.
    textfit::fit(label);
    const Vector2 words = label.preferredSize(labelWidth_);
    box->setSizeDelta({std::max(words.x, 1.f), std::min(words.y, tallest)});
}

Routine Toast::fitLater() {
    // Real time, so a paused game still gets a framed label.
    WaitForSecondsRealtime wait{2.0 * Time::fixedDeltaTime()};
    co_await wait;
    FitBackgroundToText();
}

void Toast::FitBackgroundToText() {
    auto* label = textLabel.get();
    auto* rt = rectTransform.get();
    if (!label || !rt) return;
    Rect r = label->rectTransform()->rect();
    rt->setSizeDelta({r.width + kPadding, r.height + kPadding});
}

void Toast::OnComplete() {
    gameObject()->setActive(false);
    if (cache) cache->backToCache(gameObject());
    if (onDone) {
        auto done = std::move(onDone);
        onDone = nullptr;
        done();
    }
}
