#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Display formatting and small lookups used across the round and the menus.
class GameUtils {
public:
    // "{0:#,###0}": whole number, thousands grouped; the separator is a parameter (default ",")
    // so the output never hangs on the process locale.
    static std::string FormatNumber(double value);
    static std::string FormatNumber(double value, std::string_view groupSeparator);
    // "1d 1h 1m 1sec"; negative input counts as 0.
    static std::string FormatDuration(int seconds);
    static bool ContainsIgnoreCase(std::span<const std::string> array, std::string_view value);
    static bool ContainsIgnoreCase(std::span<const std::string_view> array, std::string_view value);

    // Exact, case-sensitive match against the animator's parameter names.
    static bool HasParameter(std::string_view name, std::span<const std::string> parameterNames);
    // Any animator that lists its parameters as objects with a `name`; a null animator has none.
    template <class AnimatorT>
    static bool HasParameter(std::string_view name, const AnimatorT* animator) {
        if (!animator) return false;
        for (const auto& p : animator->parameters()) {
            if (p.name == name) return true;
        }
        return false;
    }
};
