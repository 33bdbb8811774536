/*
 * Follows the published banner ratio by polling, so whoever writes the static value needs no
 * reference to this component. Layout work runs only when the ratio changes.
 */
#include "ads/BannerArea.h"

#include "engine/core/world/GameObject.h"
#include "engine/ui/Canvas.h"

engine::Ref<BannerArea> BannerArea::ins;

void BannerArea::awake() {
    ins = this;
    // Drawn above its siblings.
    transform()->setAsLastSibling();
}

void BannerArea::update() {
    // appliedRatio starts at -1, so the first frame applies even a ratio of 0.
    if (appliedRatio == heightDevideWidth) return;
    appliedRatio = heightDevideWidth;
    Apply(appliedRatio);
}

void BannerArea::Apply(float ratio) {
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    auto* canvas = gameObject()->getComponentInParent<engine::ui::Canvas>();
    auto* canvasRect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    if (!own || !canvasRect) return;
    float w = canvasRect->sizeDelta().x;
    float strip = w * ratio;
    // On a canvas 1080 wide, a ratio of 0.15 gives a strip of 162; with an anchored y of -10 the
    // height becomes 172.
    own->setSizeDelta({own->sizeDelta().x, strip - own->anchoredPosition().y});
    for (auto& ref : listReposition) {
        engine::RectTransform* rt = ref.get();
        if (!rt) continue;
        rt->setOffsetMin({rt->offsetMin().x, strip});
    }
}

void BannerArea::Show() { gameObject()->setActive(true); }

void BannerArea::Hide() { gameObject()->setActive(false); }
