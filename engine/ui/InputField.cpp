/*
 * Keeps one line of clean UTF-8 text and the focus that lets keys edit it. Changes to the text go
 * through assign(), which decodes, trims to characterLimit, re-encodes, refreshes the visible
 * components and then raises onValueChanged. A click sets focus and selects the object in the
 * EventSystem; update() drops focus when that selection moves away, and otherwise feeds in the
 * frame's typed text and keys. Whichever way focus ends, deactivateInputField() raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputFrame.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Decodes UTF-8, dropping malformed sequences, overlong forms, surrogates and control
// characters (a one-line field has no use for them). Sets `bad` when anything was dropped.
std::vector<char32_t> decode(const std::string& s, bool& bad) {
    std::vector<char32_t> out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            bad = true;
            ++i;
            continue;
        }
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
        // Smallest code point each length may carry: C0 80 decodes to 0, below 0x80, so it is
        // refused.
        static constexpr char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            bad = true;
            // Skips just one byte, so a valid character right after a broken lead is still read.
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

void InputField::assign(const std::string& value, bool notify) {
    bool bad = false;
    std::vector<char32_t> cps = decode(value, bad);
    if (bad) Log::warning("InputField '" + name() + "': invalid or control characters dropped");
    // Cuts by code point, never inside a character: "abc" plus a typed "def" with a limit of 5
    // keeps "abcde".
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
    std::string clean;
    for (char32_t cp : cps) clean += unicode::encode(cp);
    // Compared after cleaning, so input that was dropped entirely raises no event.
    bool changed = clean != text_;
    text_ = std::move(clean);
    show();
    if (changed && notify) onValueChanged.raise(text_);
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::start() { show(); }

void InputField::activateInputField() {
    if (!isInteractable()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(gameObject());
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call stops at the guard and onEndEdit is raised
    // once.
    focused_ = false;
    // Leaves the selection alone when a tap has already given it to another object.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->setSelectedGameObject(nullptr);
    onEndEdit.raise(text_);
}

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
    const Touches* frame = inputFrame();
    if (!frame) return;
    // Text goes in before the keys, so what was typed in the same frame as return is part of
    // onEndEdit's value.
    typeText(frameTextInput(*frame));
    if (frameKeyDown(*frame, "backspace")) backspace();
    if (frameKeyDown(*frame, "return")) submit();
}

}  // namespace engine::ui
