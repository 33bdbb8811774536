#include "engine/io/Json.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::json {
namespace {

// Printing and copying a value recurse once per level, so deeper input is refused up front.
constexpr int kMaxDepth = 256;

struct TooDeep {};

template <class T>
std::optional<T> integral(const Json& v) {
    using L = std::numeric_limits<T>;
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max())) return std::nullopt;
        return static_cast<T>(i);
    }
    if (v.is_number_float()) {
        // 3.0 is an integer written by a loose producer; 3.5 or 1e30 is not.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        if (d < static_cast<double>(L::min()) || d >= -static_cast<double>(L::min())) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

std::string dumpWith(const Json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::error(std::string("json: dump failed: ") + e.what());
        return "null";
    }
}

}  // namespace

std::optional<Json> parse(std::string_view text, const char* what) {
    try {
        Json::parser_callback_t limit = [](int depth, Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxDepth)
                throw TooDeep{};
            return true;
        };
        return Json::parse(text.begin(), text.end(), limit, true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        if (what) Log::warning(std::string("json: ") + what + ": nested deeper than " + std::to_string(kMaxDepth));
    } catch (const std::exception& e) {
        if (what) Log::warning(std::string("json: ") + what + ": " + e.what());
    }
    return std::nullopt;
}

std::string dump(const Json& value) { return dumpWith(value, -1); }
std::string dumpPretty(const Json& value) { return dumpWith(value, 2); }

const Json* get(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

std::string getString(const Json& obj, std::string_view key, const std::string& def) {
    const Json* v = get(obj, key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

int getInt(const Json& obj, std::string_view key, int def) {
    const Json* v = get(obj, key);
    if (!v) return def;
    return integral<int>(*v).value_or(def);
}

long long getInt64(const Json& obj, std::string_view key, long long def) {
    const Json* v = get(obj, key);
    if (!v) return def;
    return integral<long long>(*v).value_or(def);
}

double getNumber(const Json& obj, std::string_view key, double def) {
    const Json* v = get(obj, key);
    return v && v->is_number() ? v->get<double>() : def;
}

bool getBool(const Json& obj, std::string_view key, bool def) {
    const Json* v = get(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace engine::json
