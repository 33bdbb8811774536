/*
 * Turns the program's argument strings into one CommandLine value, or into none plus a message.
 * parse walks the list once from left to right and stops at the first argument it can't accept,
 * while the small helpers above it read numbers strictly. A field keeps its default until its flag
 * turns up, and a flag given twice keeps the later value. Rules that depend on two flags are
 * settled after the walk, so the order of the flags doesn't matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

// Writes out only on success, so a refused value leaves the caller's default alone. The fixed
// format takes "2.5" but not "1e3": reading stops at the 'e', and the leftover text fails the end
// check.
bool parseSeconds(const std::string& s, double& out) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The end check makes the whole string count: "10s" reads as 10 but stops before the 's' and
    // is refused.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
    // from_chars also accepts "inf" and "nan". A NaN compares false with everything, so the range
    // tests alone would let it through. Exactly kMaxSeconds is still allowed.
    if (!std::isfinite(v) || v <= 0 || v > CommandLine::kMaxSeconds) return false;
    out = v;
    return true;
}

// Reading into an unsigned type allows no minus sign, so "-1" is refused, and a number too large
// for 64 bits comes back as an error code instead of wrapping. Zero is a valid seed.
bool parseSeed(const std::string& s, uint64_t& out) {
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// "L,T,R,B": four whole pixel counts that leave some of the screen safe each way.
bool parseSafeArea(const std::string& s, std::array<int, 4>& out) {
    // The numbers go straight into out, so a failure can leave it partly filled; callers must use
    // it only after a true result.
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (int k = 0; k < 4; ++k) {
        auto [next, ec] = std::from_chars(p, end, out[k]);
        if (ec != std::errc() || next == p || out[k] < 0) return false;
        p = next;
        // A comma must follow the first three numbers only. After the fourth, the end check below
        // refuses anything left over, as in "1,2,3,4,".
        if (k < 3) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    // Strictly less, so at least one pixel stays free each way: "540,0,540,0" adds up to the full
    // 1080 and is refused, while "540,0,539,0" passes.
    return p == end && out[0] + out[2] < CommandLine::kScreenWidth && out[1] + out[3] < CommandLine::kScreenHeight;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    error.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that start with "--" are split, and only at the first '=', so
        // "--song=a=b" gives the value "a=b". "-h=1" stays whole and ends up as an unknown flag.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Takes the text after '=' if there was one, otherwise the next argument, moving i on so
        // that the loop doesn't read that argument as a flag. An empty value after '=' counts as
        // given and doesn't reach for the next argument.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = "missing value for " + flag;
                return false;
            }
            return true;
        };
        // Even "--headless=" is refused, because the optional then holds an empty string rather
        // than nothing.
        auto noValue = [&] {
            if (inlineValue) error = flag + " takes no value";
            return !inlineValue;
        };

        std::string v;
        if (flag == "--headless") {
            if (!noValue()) return std::nullopt;
            cl.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return std::nullopt;
            cl.help = true;
        } else if (flag == "--data-dir" || flag == "--scene" || flag == "--remote-config" || flag == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // An empty string in these fields means the flag was not given, so accepting
            // "--screenshot=" would silently drop the request.
            if (v.empty()) {
                error = flag + " needs a non-empty value";
                return std::nullopt;
            }
            if (flag == "--data-dir") cl.dataDir = v;
            else if (flag == "--scene") cl.scene = v, cl.sceneGiven = true;
            else if (flag == "--screenshot") cl.screenshotFile = v;
            else cl.remoteConfigFile = v;
        } else if (flag == "--audio-out") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = flag + " needs a non-empty value";
                return std::nullopt;
            }
            cl.audioOutFile = v;
        } else if (flag == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!parseSeconds(v, cl.seconds)) {
                // The cast prints the limit as 3600; to_string on the double would give
                // 3600.000000.
                error = "--seconds needs a number of seconds above 0 and at most " +
                        std::to_string(static_cast<int>(kMaxSeconds)) + ", got '" + v + "'";
                return std::nullopt;
            }
            // seconds alone can't tell a typed 10 from the default 10, and a window run treats the
            // two differently.
            cl.secondsGiven = true;
        } else if (flag == "--ads") {
            if (!value(v)) return std::nullopt;
            // An empty value fails here too, so an empty ads field can only mean that the flag was
            // absent.
            if (v != "fill" && v != "nofill" && v != "fail") {
                error = "--ads needs fill, nofill or fail, got '" + v + "'";
                return std::nullopt;
            }
            cl.ads = v;
        } else if (flag == "--song") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--song needs a song id";
                return std::nullopt;
            }
            cl.song = v;
        } else if (flag == "--difficulty") {
            if (!value(v)) return std::nullopt;
            if (v != "easy" && v != "normal" && v != "hard") {
                error = "--difficulty needs easy, normal or hard, got '" + v + "'";
                return std::nullopt;
            }
            cl.difficulty = v;
        } else if (flag == "--autoplay") {
            if (!noValue()) return std::nullopt;
            cl.autoplay = true;
        } else if (flag == "--road") {
            if (!value(v)) return std::nullopt;
            if (v != "free" && v != "story") {
                error = "--road needs free or story, got '" + v + "'";
                return std::nullopt;
            }
            cl.road = v;
        } else if (flag == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--script needs a file";
                return std::nullopt;
            }
            cl.scriptFile = v;
        } else if (flag == "--backend-url") {
            if (!value(v)) return std::nullopt;
            // rfind with position 0 is a prefix test. It is case-sensitive, and nothing after the
            // scheme is checked here.
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                error = "--backend-url needs an http:// or https:// address, got '" + v + "'";
                return std::nullopt;
            }
            cl.backendUrl = v;
        } else if (flag == "--safe-area") {
            if (!value(v)) return std::nullopt;
            // A local array takes the partial results, so safeArea is set only when all four edges
            // are valid.
            std::array<int, 4> edges{};
            if (!parseSafeArea(v, edges)) {
                error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels that leave part of the 1080x1920 screen, got '" +
                        v + "'";
                return std::nullopt;
            }
            cl.safeArea = edges;
        } else if (flag == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseSeed(v, cl.seed)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else {
            // This branch never called value, so i still points at the flag itself and the message
            // shows the argument as typed, including any "=value" part.
            error = "unknown flag '" + args[i] + "'";
            return std::nullopt;
        }
    }
    // A song skips the menus unless a first scene was asked for.
    if (!cl.song.empty() && !cl.sceneGiven) cl.scene = "Game";
    return cl;
}

// The limits and defaults in this text are written by hand. Changing kMaxSeconds, the screen size
// or a field's default in the header means changing them here as well.
std::string CommandLine::usage() {
    return "usage: ballad [flags]\n"
           "  --headless            run without a window on a virtual clock\n"
           "  --data-dir DIR        data folder (default $XDG_DATA_HOME/ballad-lane)\n"
           "  --seconds N           seconds to run, at most 3600: virtual when headless (default 10),\n"
           "                        real in the window (default: until it is closed)\n"
           "  --screenshot FILE     run headless for --seconds, then write one 540x960 frame as PNG\n"
           "  --audio-out FILE      run headless and write what the mixer plays as a 48 kHz stereo\n"
           "                        16-bit WAV file, sample for sample on the virtual clock\n"
           "  --seed N              random seed (default 1)\n"
           "  --scene NAME          first scene (default Boot)\n"
           "  --song ID             play this song in free play, starting in the round\n"
           "  --difficulty LEVEL    easy, normal or hard (default normal)\n"
           "  --remote-config FILE  remote configuration values, a JSON object\n"
           "  --backend-url URL     base address of the backend service, e.g. http://127.0.0.1:8080\n"
           "                        (default: the service's HTTPS host)\n"
           "  --ads MODE            simulated advertisements: fill, nofill or fail\n"
           "                        (default: <data>/ads.json, else fill)\n"
           "  --autoplay            a bot plays every round; without --song it also walks the menus:\n"
           "                        the tutorial on a first launch, else the road of --road\n"
           "  --road free|story     the bot's road from the mode screen (default free): free play\n"
           "                        and the song list, or the highest unlocked story week\n"
           "  --script FILE         replay timed input, lines '<seconds> down|move|up <finger> <x> <y>'\n"
           "                        '<seconds> tap <name>' (a tap on the button of that name),\n"
           "                        '<seconds> music' (later times count on the round's song),\n"
           "                        '<seconds> type <text>' (typed into the focused text box)\n"
           "                        or '<seconds> key <name>'\n"
           "  --safe-area L,T,R,B   simulate a phone's unsafe edges: pixels of the 1080x1920 screen\n"
           "                        kept clear on the left, top, right and bottom (default none)\n"
           "  --help                this text\n";
}
