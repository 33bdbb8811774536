/*
 * Keeps named commands in a map and runs one from a typed line. run() splits the line at blanks,
 * takes the first word as the name and hands the rest to the handler, which can use intArg() to
 * read numbers. Exceptions from a handler are logged and turned into a false result, so they do
 * not reach the caller of run().
 */
#include "engine/services/DebugConsole.h"

#include <charconv>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Runs of blanks count as one separator and there is no quoting: "cl  3" gives "cl" and "3".
std::vector<std::string> splitBlanks(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // Needed after the move as well, since a moved-from string has unspecified contents.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace

void DebugConsole::registerCommand(const std::string& name, const std::string& description, Handler handler) {
    // run() cuts the line at these same blanks, so a name containing one could never be matched.
    if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos || !handler) {
        Log::warning("DebugConsole: refused command '" + name + "' (empty name, blank in name or no handler)");
        return;
    }
    commands_[name] = Command{description, std::move(handler)};
}

void DebugConsole::unregisterCommand(const std::string& name) { commands_.erase(name); }

bool DebugConsole::hasCommand(const std::string& name) const { return commands_.count(name) > 0; }

// True means the handler returned without throwing, not that it accepted its arguments.
bool DebugConsole::run(const std::string& line) {
    auto words = splitBlanks(line);
    if (words.empty()) {
        Log::warning("DebugConsole: empty command line");
        return false;
    }
    auto it = commands_.find(words.front());
    if (it == commands_.end()) {
        Log::warning("DebugConsole: unknown command '" + words.front() + "'");
        return false;
    }
    // A copy: the command may replace or remove itself while it runs.
    Handler handler = it->second.handler;
    std::vector<std::string> args(words.begin() + 1, words.end());
    try {
        handler(args);
    } catch (const std::exception& e) {
        Log::error("DebugConsole: command '" + words.front() + "' failed: " + e.what());
        return false;
    } catch (...) {
        Log::error("DebugConsole: command '" + words.front() + "' failed");
        return false;
    }
    return true;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> DebugConsole::commandNames() const {
    std::vector<std::string> names;
    for (auto& [name, cmd] : commands_) names.push_back(name);
    return names;
}

std::string DebugConsole::description(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? "" : it->second.description;
}

// The whole text must be a number that fits an int: "12x" stops early, "+3" is not accepted by
// from_chars, and an overflow sets ec. On failure `out` is left untouched.
bool DebugConsole::intArg(const std::vector<std::string>& args, size_t i, int& out) {
    if (i >= args.size()) return false;
    const std::string& s = args[i];
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

// Commands registered on the fallback are not carried over to a console installed later.
DebugConsole& DebugConsole::current() {
    if (App* app = App::current())
        if (auto* c = app->service<DebugConsole>()) return *c;
    static DebugConsole fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::warning("DebugConsole: no console installed; using a detached one");
    }
    return fallback;
}

}  // namespace engine
