/*
 * Keeps one line of text as clean UTF-8, with a caret and placeholder that follow it, and runs the
 * edit from focus to onEndEdit. Setters, typing and backspace all go through assign(), which
 * filters, cuts to the limit, stores, redraws and raises onValueChanged. Focus is shared with the
 * EventSystem: the field selects itself when activated, and update() ends the edit once the
 * selection is elsewhere. update() also blinks the caret and feeds in the frame's typing.
 */
#include "engine/ui/controls/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/Unicode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

namespace engine::ui {

namespace {

// Decodes UTF-8, dropping malformed sequences, overlong forms, surrogates and control
// characters (a one-line field has no use for them). Sets `bad` when anything was dropped.
std::vector<char32_t> decode(const std::string& s, bool& bad) {
    std::vector<char32_t> out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; 0 marks a byte that can't start a sequence, such as a
        // stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            bad = true;
            ++i;
            continue;
        }
        // The lead byte's payload comes first, then six bits from each continuation byte. E1 BA A1
        // gives 0x1, 0x7A, then 0x1EA1.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            bad = true;
            // Skips one byte, not the whole length, so a good character right after a broken lead
            // byte is still found.
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x20 || cp == 0x7F) {
            bad = true;
            continue;
        }
        out.push_back(cp);
    }
    return out;
}


}  // namespace

int InputField::codePointCount(const std::string& s) {
    bool bad = false;
    return static_cast<int>(decode(s, bad).size());
}

// Every change to text_ ends here, so it holds only whole, valid code points, which backspace()
// relies on. The limit cuts the end: with a limit of 5, "abcd" plus "xyz" becomes "abcdx". Setting
// an equal text redraws but raises nothing.
void InputField::assign(const std::string& value, bool notify) {
    bool bad = false;
    std::vector<char32_t> cps = decode(value, bad);
    if (bad) Log::warning("InputField '" + name() + "': invalid or control characters dropped");
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
    std::string clean;
    for (char32_t cp : cps) clean += unicode::encode(cp);
    bool changed = clean != text_;
    text_ = std::move(clean);
    caretTime_ = 0.f;  // solid while typing
    show();
    if (changed && notify) onValueChanged.raise(text_);
}

// The text must be set before placeCaret(), which measures it.
void InputField::show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
    placeCaret();
}

// show() comes second so the new caret is placed after any text set before start.
void InputField::start() {
    makeCaret();
    show();
}

// ---- caret ------------------------------------------------------------------------------

void InputField::makeCaret() {
    Text* t = textComponent.get();
    if (!t || caret_) return;
    GameObject* go = GameObject::createWith<RectTransform>("Caret");
    go->transform()->setParent(t->transform(), false);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->setAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rect->setPivot({0.f, 0.5f});
    rect->setSizeDelta({kCaretWidth, t->fontSize * 1.1f});
    auto* bar = go->addComponent<Image>();
    bar->color = t->color;
    // The bar lies over the text and must not take the taps meant for the field.
    bar->raycastTarget = false;
    caret_ = bar;
    // The field may have been focused before start, when there was no caret to show.
    go->setActive(focused_);
}

void InputField::placeCaret() {
    Text* t = textComponent.get();
    Graphic* c = caret_.get();
    if (!t || !c) return;
    // After the last letter, never past the box.
    auto* box = static_cast<RectTransform*>(t->transform());
    const float x = std::min(t->preferredWidth(), std::max(0.f, box->rect().width - kCaretWidth));
    static_cast<RectTransform*>(c->transform())->setAnchoredPosition({x + 2.f, 0.f});
}

void InputField::showCaret(bool on) {
    if (Graphic* c = caret_.get())
        if (c->gameObject()->activeSelf() != on) c->gameObject()->setActive(on);
}

// ---- focus ------------------------------------------------------------------------------

void InputField::activateInputField() {
    if (!isInteractable()) return;
    focused_ = true;
    caretTime_ = 0.f;
    showCaret(true);
    if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(gameObject());
}

// focused_ is cleared first, so a call made again from the selection change or from an onEndEdit
// handler returns at once and the edit ends once.
void InputField::deactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    showCaret(false);
    // Clears the selection only if it is still this field; after a tap elsewhere it belongs to the
    // other object.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->setSelectedGameObject(nullptr);
    onEndEdit.raise(text_);
}

// Disabling a focused field ends the edit too, so onEndEdit is raised.
void InputField::onDisable() {
    Selectable::onDisable();
    deactivateInputField();
}

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }

void InputField::typeText(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    if (characterLimit > 0 && codePointCount(text_) >= characterLimit) return;
    assign(text_ + typed, true);
}

// Removes one code point: for the bytes 61 E1 BA A1, end goes from 3 back to 1 and only 61 stays.
void InputField::backspace() {
    if (!focused_ || text_.empty()) return;
    // Back over continuation bytes so a whole code point goes.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    assign(text_.substr(0, end), true);
}

void InputField::submit() {
    if (focused_) deactivateInputField();
}

void InputField::update() {
    if (!focused_) return;
    if (!isInteractable()) {
        deactivateInputField();
        return;
    }
    // A tap on anything else took the selection away.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) {
        deactivateInputField();
        return;
    }
    // The clock wraps after a full blink of 1 s; the caret shows during the first half. Unscaled
    // time keeps it blinking when game time is slowed or stopped.
    caretTime_ = std::fmod(caretTime_ + Time::unscaledDeltaTime(), 2.f * kCaretBlinkSeconds);
    showCaret(caretTime_ < kCaretBlinkSeconds);
    const Touches* frame = inputFrame();
    if (!frame) return;
    // Typing goes before the keys, so letters arriving in the same frame as "return" are part of
    // the text given to onEndEdit. If a handler ends the edit midway, the later calls see focused_
    // false and do nothing.
    typeText(frameTextInput(*frame));
    if (frameKeyDown(*frame, "backspace")) backspace();
    if (frameKeyDown(*frame, "return")) submit();
}

}  // namespace engine::ui
