#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Timed input for end-to-end runs, one event a line:
//   <seconds> down|move|up <finger> <x> <y>   a touch in screen units (1080x1920, origin bottom left)
//   <seconds> key <name>                      a key press (down, then up on the next frame)
//   <seconds> music                           waits for a round's music; later times count on
//                                             the song's own clock from this line's time
// Blank lines and lines starting with '#' are skipped; times never go back.
class InputScript {
public:
    enum class Kind { Down, Move, Up, Key, Music };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        int finger = 0;
        float x = 0, y = 0;
        std::string key;
    };

    static constexpr int kMaxFinger = 99;  // the lane keys use fingers from 100

    std::vector<Event> events;

    // None, with `error` naming the line, for any line that is not valid.
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);
};
