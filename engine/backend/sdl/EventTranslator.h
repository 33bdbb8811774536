#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

// A window event reduced to what the game uses, so the translation runs without a window.
struct RawEvent {
    // FocusLost also stands for minimising, FocusGained for the return.
    enum class Type { MouseDown, MouseUp, MouseMotion, Wheel, KeyDown, KeyUp, Text, FocusLost, FocusGained, Quit };
    Type type = Type::Quit;
    Vector2 pixel{0, 0};  // mouse position in output pixels, top-left origin
    int button = 1;       // 1 is the left button
    Vector2 wheel{0, 0};  // notches turned, y > 0 away from the player (up the page)
    std::string key;      // lower-case key name ("escape", "backquote", "d")
    bool repeat = false;  // a held key's auto-repeat
    std::string text;     // typed UTF-8
    std::optional<double> time;  // when it was seen, on the input clock
};

// Turns window events into the App's Input: the left mouse button is finger 0, the wheel scrolls
// what lies under the pointer, keys keep their names, typed text goes to the text input. The backquote opens a one-line debug console that
// takes the keyboard until Enter runs the line or Escape closes it. Losing focus pauses the
// application and gaining it back resumes it.
class EventTranslator {
public:
    static constexpr int kMouseFinger = 0;
    using ToCanvas = std::function<Vector2(Vector2 pixel)>;
    using RunLine = std::function<bool(const std::string& line)>;
    using PauseApp = std::function<void(bool paused)>;

    // `runLine` defaults to the App's DebugConsole, `pauseApp` to the current App's pause.
    EventTranslator(Input& input, ToCanvas toCanvas, RunLine runLine = {}, PauseApp pauseApp = {});

    void handle(const RawEvent& event);

    bool quitRequested() const { return quit_; }
    bool consoleOpen() const { return consoleOpen_; }
    const std::string& consoleLine() const { return consoleLine_; }

private:
    void handleConsoleKey(const RawEvent& event);

    Input& input_;
    ToCanvas toCanvas_;
    RunLine runLine_;
    PauseApp pauseApp_;
    bool mouseDown_ = false;
    Vector2 lastPixel_{0, 0};
    bool quit_ = false;
    bool consoleOpen_ = false;
    bool dropBackquoteText_ = false;
    std::string consoleLine_;
};

}  // namespace engine
