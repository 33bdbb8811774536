/*
 * Turns numbers and durations into display text and tests names against lists. Number formatting
 * is handed on to StringUtils, while durations are split here with integer arithmetic. The two
 * ContainsIgnoreCase overloads share one template, and HasParameter compares names as they stand.
 * No state is kept between calls.
 */
#include "round/GameUtils.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "state/catalogue/StringUtils.h"

std::string GameUtils::FormatNumber(double value) { return StringUtils::getNumberDot(value); }

std::string GameUtils::FormatNumber(double value, std::string_view groupSeparator) {
    return StringUtils::getNumberDot(value, groupSeparator);
}

std::string GameUtils::FormatDuration(int seconds) {
    if (seconds < 0) {
        // The parts would come out negative ("-1sec" and worse); a finished count-down shows 0.
        engine::Log::warning("FormatDuration: negative duration " + std::to_string(seconds) + ", shown as 0");
        seconds = 0;
    }
    // 90061 splits into d = 1, h = 25 - 24 = 1, m = 86461 / 60 - 1440 = 1 and r = 1. The days are
    // taken off h and m because both are first counted from the whole of s.
    const int s = seconds;
    const int d = s / 86400;
    const int h = s / 3600 - 24 * d;
    const int m = (s - 3600 * h) / 60 - 1440 * d;
    const int r = s - 86400 * d - 3600 * h - 60 * m;
    std::string out;
    if (s >= 86400) out += std::to_string(d) + "d ";
    if (h >= 1) out += std::to_string(h) + "h ";
    if (m >= 1) out += std::to_string(m) + "m ";
    // Seconds are written even at 0, so the text is never empty: 3600 gives "1h 0sec".
    out += std::to_string(r) + "sec";
    return out;
}

namespace {
template <class S>
bool containsLowered(std::span<const S> array, std::string_view value) {
    const std::string wanted = engine::unicode::toLower(value);
    for (const auto& e : array) {
        if (engine::unicode::toLower(e) == wanted) return true;
    }
    return false;
}
}  // namespace

bool GameUtils::ContainsIgnoreCase(std::span<const std::string> array, std::string_view value) {
    return containsLowered(array, value);
}

bool GameUtils::ContainsIgnoreCase(std::span<const std::string_view> array, std::string_view value) {
    return containsLowered(array, value);
}

bool GameUtils::HasParameter(std::string_view name, std::span<const std::string> parameterNames) {
    for (const auto& p : parameterNames) {
        if (p == name) return true;
    }
    return false;
}
