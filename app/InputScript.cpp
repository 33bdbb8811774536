/*
 * Reads a script of timed input into a list of events in file order. load fetches the text and
 * parse checks it line by line, and one bad line rejects the whole script, so a caller never gets
 * part of one. Times in the result never decrease, which lets a player step through the list with
 * a single index.
 */
#include "app/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/io/Files.h"

namespace {

// The views point into the given line, so they last only as long as its text. The '\r' of a
// Windows line ending counts as white space and disappears here.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        // White space at the end of a line leaves i and j equal, which must not add an empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "3.0" is no valid finger, since an integer read stops at the
// dot. out changes only on success.
template <class T>
bool number(std::string_view s, T& out) {
    T v{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    error.clear();
    // A script is text; NUL bytes mean a binary or a device was given.
    if (text.find('\0') != std::string_view::npos) {
        error = "holds NUL bytes; not a text script";
        return std::nullopt;
    }
    int lineNo = 0;
    double last = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank lines and comments are skipped, so error messages match the numbers
        // an editor shows.
        ++lineNo;
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + " in '" + std::string(line) + "'";
            return std::nullopt;
        };
        Event e;
        if (!number(w[0], e.time) || e.time < 0) return fail("the time must be seconds, 0 or more");
        // Equal times are allowed, so several events can share an instant; 1.5 after 2 is refused.
        if (e.time < last) return fail("the time goes back");
        if (w.size() < 2) return fail("missing the event");
        const std::string_view kind = w[1];
        if (kind == "key") {
            if (w.size() != 3) return fail("a key line is '<seconds> key <name>'");
            for (char c : w[2]) e.key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            e.kind = Kind::Key;
        } else if (kind == "type") {
            // The text is cut from the raw line, not joined from the words, so inner spacing
            // survives: "5 type a  b" yields "a  b" with both spaces.
            const size_t at = line.find("type", line.find_first_not_of(" \t", line.find(w[0]) + w[0].size()));
            std::string_view rest = line.substr(at + 4);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
            if (rest.empty()) return fail("a type line is '<seconds> type <text>'");
            e.name = std::string(rest);
            e.kind = Kind::Type;
        } else if (kind == "tap") {
            if (w.size() != 3) return fail("a tap line is '<seconds> tap <name>'");
            e.name = std::string(w[2]);
            e.kind = Kind::Tap;
        } else if (kind == "music") {
            if (w.size() != 2) return fail("a music line is '<seconds> music'");
            e.kind = Kind::Music;
        } else if (kind == "down" || kind == "move" || kind == "up") {
            if (w.size() != 5) return fail("a touch line is '<seconds> " + std::string(kind) + " <finger> <x> <y>'");
            // ScriptedInput uses the finger as an index and grows a list to fit it, so a negative
            // or huge number must not get through.
            if (!number(w[2], e.finger) || e.finger < 0 || e.finger > kMaxFinger)
                return fail("the finger must be a whole number from 0 to " + std::to_string(kMaxFinger));
            // Any finite position is accepted, including one outside the screen.
            if (!number(w[3], e.x) || !number(w[4], e.y)) return fail("x and y must be numbers");
            e.kind = kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
        } else {
            return fail("unknown event '" + std::string(kind) + "' (down, move, up, key, type, tap or music)");
        }
        last = e.time;
        script.events.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::string why;
    // Reading stops being possible above kMaxBytes, and why then carries the reader's reason, if
    // it gives one.
    auto text = engine::files::readText(path, kMaxBytes, &why);
    if (!text) {
        error = "cannot read the script " + path + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
    }
    auto script = parse(*text, error);
    if (!script) error = path + ": " + error;
    return script;
}
