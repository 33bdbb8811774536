#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/world/Object.h"
#include "engine/ui/controls/Selectable.h"

namespace engine::ui {

class Text;

// A one-line text box. A tap focuses it; while focused it takes the text typed through the
// backend and the "backspace" and "return" keys; "return" or a tap elsewhere ends the edit.
// Text is UTF-8 and the limit counts code points, so a Vietnamese letter is never cut in half.
// While focused a caret blinks after the text (made under the text component when it starts,
// in the text's colour), so the player sees where typing goes.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Code points; 0 = no limit.
    int characterLimit = 0;

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& value) { assign(value, true); }
    void setTextWithoutNotify(const std::string& value) { assign(value, false); }

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();

    // What a focused field does with one frame of typing (update() feeds it the App's input).
    void typeText(const std::string& typed);
    void backspace();
    void submit();

    void onPointerClick(PointerEventData& e) override;

    // Code points in a UTF-8 string (invalid bytes not counted).
    static int codePointCount(const std::string& s);

    // Half a blink: the caret shows this long, then hides this long (real time).
    static constexpr float kCaretBlinkSeconds = 0.5f;
    static constexpr float kCaretWidth = 4.f;
    // The caret (null before start or without a text component); shown only while focused.
    Graphic* caret() const { return caret_.get(); }

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void assign(const std::string& value, bool notify);
    void show();
    void makeCaret();
    void placeCaret();
    void showCaret(bool on);

    std::string text_;
    bool focused_ = false;
    Ref<Graphic> caret_;
    float caretTime_ = 0.f;
};

}  // namespace engine::ui
