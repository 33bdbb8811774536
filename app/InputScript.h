#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Timed input for end-to-end runs, one event a line:
//   <seconds> down|move|up <finger> <x> <y>   a touch in screen units (1080x1920, origin bottom left)
//   <seconds> key <name>                      a key press (down, then up on the next frame)
//   <seconds> type <text>                     text typed into the focused text box (the rest of
//                                             the line, UTF-8)
//   <seconds> tap <name>                      a tap at the centre of the active object of that name
//                                             that takes touches, waited for up to kTapWaitSeconds;
//                                             the lines after it wait for it
//   <seconds> music                           waits for a round's music; later times count on
//                                             the song's own clock from this line's time
// Blank lines and lines starting with '#' are skipped; times never go back.
class InputScript {
public:
    enum class Kind { Down, Move, Up, Key, Tap, Music, Type };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        int finger = 0;
        float x = 0, y = 0;
        std::string key;   // Key: the key's name, lower case
        std::string name;  // Tap: the object's name, as it stands; Type: the text
    };

    static constexpr double kTapWaitSeconds = 30;

    static constexpr int kMaxFinger = 99;  // the lane keys use fingers from 100
    static constexpr size_t kMaxBytes = 16u << 20;  // far beyond any hand-written or generated script

    std::vector<Event> events;

    // None, with `error` naming the line, for any line that is not valid (or text with NUL bytes).
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    // Reads a regular file of at most kMaxBytes; a pipe, a device or a folder is refused.
    static std::optional<InputScript> load(const std::string& path, std::string& error);
};
