/*
 * Answers size queries for one rect, letting an enabled LayoutElement override what the content
 * reports. Group figures are the totals from its last calculateLayoutInput, so children must be
 * measured before their parent asks.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/core/world/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::ui {

namespace {
LayoutElement* wishes(RectTransform* rect) {
    auto* le = rect->gameObject()->getComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}
LayoutGroup* group(RectTransform* rect) {
    auto* g = rect->gameObject()->getComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

float LayoutUtility::minSize(RectTransform* rect, int axis) {
    if (!rect) return 0;
    // Zero is a real wish that overrides the group; only a negative value falls through.
    if (LayoutElement* le = wishes(rect); le && le->min(axis) >= 0) return le->min(axis);
    if (LayoutGroup* g = group(rect)) return std::max(0.f, g->totalMin(axis));
    return 0;
}

float LayoutUtility::preferredSize(RectTransform* rect, int axis) {
    if (!rect) return 0;
    float min = minSize(rect, axis);
    // The minimum still wins: a preferred 50 with a minimum of 80 returns 80.
    if (LayoutElement* le = wishes(rect); le && le->preferred(axis) >= 0) return std::max(min, le->preferred(axis));
    float pref = 0;
    // Without a wish, the largest of group, text and picture decides. The text's height is wrapped
    // to the rect's current width, so widths must be set first.
    if (LayoutGroup* g = group(rect)) pref = std::max(pref, g->totalPreferred(axis));
    auto* go = rect->gameObject();
    if (auto* t = go->getComponent<Text>(); t && t->enabled())
        pref = std::max(pref, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    if (auto* img = go->getComponent<Image>(); img && img->enabled() && img->sprite)
        pref = std::max(pref, axis == 0 ? img->preferredSize().x : img->preferredSize().y);
    return std::max(min, pref);
}

float LayoutUtility::flexibleSize(RectTransform* rect, int axis) {
    if (!rect) return 0;
    if (LayoutElement* le = wishes(rect); le && le->flexible(axis) >= 0) return le->flexible(axis);
    // A grid stores -1 as its flexible total, which becomes 0 here.
    if (LayoutGroup* g = group(rect)) return std::max(0.f, g->totalFlexible(axis));
    return 0;
}

}  // namespace engine::ui
