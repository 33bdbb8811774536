/*
 * Keeps the mouse, console and quit state between window events and decides from it what reaches
 * the Input queue. While the console is open, key presses and typed text go to its line, but
 * mouse, wheel and key releases still pass through. Quit only sets a flag for the owner to poll.
 */
#include "engine/backend/sdl/EventTranslator.h"

#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/services/DebugConsole.h"

namespace engine {

namespace {

// Drops the last UTF-8 code point (with any continuation bytes).
void popCodePoint(std::string& s) {
    // Continuation bytes have the form 10xxxxxx, so popping goes on until another kind of byte has
    // gone: for C3 A9, A9 is popped, then C3 ends the loop.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

EventTranslator::EventTranslator(Input& input, ToCanvas toCanvas, RunLine runLine, PauseApp pauseApp)
    : input_(input), toCanvas_(std::move(toCanvas)), runLine_(std::move(runLine)), pauseApp_(std::move(pauseApp)) {
    if (!toCanvas_) toCanvas_ = [](Vector2 p) { return p; };
    if (!runLine_) runLine_ = [](const std::string& line) { return DebugConsole::current().run(line); };
    if (!pauseApp_) pauseApp_ = [](bool paused) {
        if (App* app = App::current()) app->setApplicationPaused(paused);
    };
}

void EventTranslator::handle(const RawEvent& ev) {
    using T = RawEvent::Type;
    // The flag lasts for one event: whatever arrives next clears it, so a later backquote text is
    // not swallowed.
    bool wasDropping = dropBackquoteText_;
    dropBackquoteText_ = false;
    if (ev.type == RawEvent::Type::MouseDown || ev.type == RawEvent::Type::MouseUp || ev.type == RawEvent::Type::MouseMotion)
        lastPixel_ = ev.pixel;
    switch (ev.type) {
    case T::Quit:
        quit_ = true;
        break;
    case T::MouseDown:
        // A second press while one is held is ignored, which keeps one Began per Ended or Canceled
        // on the finger.
        if (ev.button != 1 || mouseDown_) break;
        mouseDown_ = true;
        input_.push(InputEvent::touchEvent(kMouseFinger, TouchPhase::Began, toCanvas_(ev.pixel), ev.time));
        break;
    case T::MouseMotion:
        if (mouseDown_) input_.push(InputEvent::touchEvent(kMouseFinger, TouchPhase::Moved, toCanvas_(ev.pixel)));
        break;
    case T::Wheel:
        input_.push(InputEvent::wheelEvent(toCanvas_(ev.pixel), ev.wheel));
        break;
    case T::MouseUp:
        // After focus loss has canceled the touch, mouseDown_ is false and the late release sends
        // nothing.
        if (ev.button != 1 || !mouseDown_) break;
        mouseDown_ = false;
        input_.push(InputEvent::touchEvent(kMouseFinger, TouchPhase::Ended, toCanvas_(ev.pixel), ev.time));
        break;
    case T::FocusLost:
        // Nothing stays pressed while the window cannot see the release.
        if (mouseDown_) {
            mouseDown_ = false;
            // A focus event carries no mouse position of its own, so the touch is canceled where
            // the mouse was last seen.
            input_.push(InputEvent::touchEvent(kMouseFinger, TouchPhase::Canceled, toCanvas_(lastPixel_)));
        }
        for (auto& key : input_.heldKeys()) input_.push(InputEvent::key(InputEvent::Kind::KeyUp, key));
        pauseApp_(true);
        break;
    case T::FocusGained:
        pauseApp_(false);
        break;
    case T::KeyDown:
        if (ev.key.empty()) break;
        // An auto-repeated backquote does not toggle; otherwise holding the key would flicker the
        // console.
        if (ev.key == "backquote" && !ev.repeat) {
            consoleOpen_ = !consoleOpen_;
            consoleLine_.clear();
            dropBackquoteText_ = true;  // the text event of the same key press follows
            break;
        }
        if (consoleOpen_) {
            handleConsoleKey(ev);
            break;
        }
        if (!ev.repeat) input_.push(InputEvent::key(InputEvent::Kind::KeyDown, ev.key, ev.time));
        break;
    case T::KeyUp:
        // Always passed on, so a key held when the console opened is not stuck down.
        if (!ev.key.empty() && ev.key != "backquote")
            input_.push(InputEvent::key(InputEvent::Kind::KeyUp, ev.key, ev.time));
        break;
    case T::Text:
        if (wasDropping && ev.text == "`") break;
        if (consoleOpen_) consoleLine_ += ev.text;
        else input_.push(InputEvent::typed(ev.text));
        break;
    }
}

void EventTranslator::handleConsoleKey(const RawEvent& ev) {
    if (ev.key == "escape") {
        consoleOpen_ = false;
        consoleLine_.clear();
    } else if (ev.key == "backspace") {
        popCodePoint(consoleLine_);
    } else if (ev.key == "return" && !ev.repeat) {
        // The line is copied and the console closed before the command runs, so it stays closed
        // even if the command throws.
        std::string line = consoleLine_;
        consoleOpen_ = false;
        consoleLine_.clear();
        if (!line.empty()) {
            Log::info("console: " + line);
            try {
                runLine_(line);
            } catch (const std::exception& e) {
                Log::error(std::string("console: '") + line + "' failed: " + e.what());
            } catch (...) {
                Log::error("console: '" + line + "' failed");
            }
        }
    }
    // Other keys type into the line (through their text events) and do not reach the game.
}

}  // namespace engine
