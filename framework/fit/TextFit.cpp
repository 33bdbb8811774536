/*
 * Fits a label by trial: fit changes the font size or the string, has fits measure the result, and
 * repeats. The first size is kept in a TextSetSize on the label's object and so outlasts the call.
 * The full wording is not kept, so a label that was cut needs its words set again before the next
 * fit.
 */
#include "framework/fit/TextFit.h"

#include <vector>

#include "engine/text/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"

namespace textfit {

namespace {
constexpr float kStep = 2.f;
// A cut moves back to the last space when one lies this close to it.
constexpr size_t kWordReach = 10;
}  // namespace

bool fits(const engine::ui::Text& text) {
    const engine::RectTransform* rect = text.rectTransform();
    if (!rect || text.text.empty()) return true;
    const engine::Rect box = rect->rect();
    constexpr float kSlack = 0.5f;
    if (text.horizontalOverflow == engine::ui::HorizontalWrapMode::Overflow) {
        const engine::Vector2 s = text.preferredSize(0);
        return s.x <= box.width + kSlack && s.y <= box.height + kSlack;
    }
    const engine::Vector2 s = text.preferredSize(box.width);
    return s.y <= box.height + kSlack && s.x <= box.width + kSlack;
}

std::string shorten(const std::string& words, size_t codePoints) {
    std::vector<char32_t> cps = engine::unicode::decode(words);
    if (cps.size() <= codePoints) return words;
    cps.resize(codePoints);
    // Cutting "Hello big world" to 8 gives "Hello bi"; the space two places back moves the cut to
    // "Hello…".
    for (size_t back = 0; back < kWordReach && back < cps.size(); ++back)
        if (cps[cps.size() - 1 - back] == U' ') {
            if (cps.size() - 1 - back > 0) cps.resize(cps.size() - 1 - back);
            break;
        }
    while (!cps.empty() && cps.back() == U' ') cps.pop_back();
    cps.push_back(U'…');
    return engine::unicode::encode(cps);
}

bool fit(engine::ui::Text& text, float smallest) {
    auto* remembered = text.gameObject() ? text.gameObject()->getComponent<TextSetSize>() : nullptr;
    if (!remembered && text.gameObject()) {
        remembered = text.gameObject()->addComponent<TextSetSize>();
        remembered->size = text.fontSize;
    }
    const float full = remembered ? remembered->size : text.fontSize;
    // Starts from the full size again. With 24 and a share of 0.75 the sizes tried are 24, 22, 20
    // and 18.
    text.fontSize = full;
    while (!fits(text) && text.fontSize - kStep >= full * smallest) text.fontSize -= kStep;
    if (fits(text)) return true;
    // Each probe overwrites text.text, so every cut is made from this copy.
    const std::string words = text.text;
    size_t lo = 0, hi = engine::unicode::codePointCount(words);
    // The longest cut that fits.
    while (lo < hi) {
        // Rounded up so that lo = mid always advances: lo 3 and hi 4 try 4, where rounding down
        // would try 3 forever.
        const size_t mid = (lo + hi + 1) / 2;
        text.text = shorten(words, mid);
        if (fits(text)) lo = mid;
        else hi = mid - 1;
    }
    text.text = shorten(words, lo);
    return false;
}

bool fitOneLine(engine::ui::Text& text, float smallest) {
    text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    return fit(text, smallest);
}

}  // namespace textfit
