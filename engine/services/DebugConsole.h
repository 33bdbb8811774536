#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Registered commands with arguments, run by a typed line ("cl 3") from the window or from tests.
class DebugConsole {
public:
    using Handler = std::function<void(const std::vector<std::string>& args)>;

    // Registering a name again replaces the earlier command (scenes reload).
    void registerCommand(const std::string& name, const std::string& description, Handler handler);
    void unregisterCommand(const std::string& name);
    bool hasCommand(const std::string& name) const;
    // Splits on blanks; answers false (and logs) for an unknown command or an empty line.
    bool run(const std::string& line);
    std::vector<std::string> commandNames() const;
    std::string description(const std::string& name) const;

    // Integer argument i, or none when absent or not a whole number.
    static bool intArg(const std::vector<std::string>& args, size_t i, int& out);

    static DebugConsole& current();

private:
    struct Command {
        std::string description;
        Handler handler;
    };
    std::map<std::string, Command> commands_;
};

}  // namespace engine
