/*
 * Turns text into JSON values and back, and reads single fields out of objects with a fallback.
 * Both parsers share one template that enforces the depth and key limits while the text is still
 * being read, and that turns every refusal into an empty result. The readers all look a key up
 * through get() and then check its type, so a wrong type gives the caller's default. Whole-number
 * reads also pass a range check.
 */
#include "engine/io/Json.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::json {
namespace {

// Printing and copying a value recurse once per level, so deeper input is refused up front.
constexpr int kMaxDepth = 256;

// Thrown from the parse callback to abandon the parse at once. Neither type derives from
// std::exception, so each needs its own catch.
struct TooDeep {};
struct TooManyKeys {};

template <class T, class J>
std::optional<T> integral(const J& v) {
    using L = std::numeric_limits<T>;
    // This test must come first: is_number_integer() is also true for unsigned values, and reading
    // a huge one as int64_t would wrap it negative.
    if (v.is_number_unsigned()) {
        auto u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.template get<int64_t>();
        if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max())) return std::nullopt;
        return static_cast<T>(i);
    }
    if (v.is_number_float()) {
        // 3.0 is an integer written by a loose producer; 3.5 or 1e30 is not.
        double d = v.template get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        // The upper bound is written as -min because the largest long long has no exact double: it
        // rounds up to 2^63, which would pass a > test and then overflow the cast. For int,
        // 2147483647.0 passes and 2147483648.0 is refused.
        if (d < static_cast<double>(L::min()) || d >= -static_cast<double>(L::min())) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

template <class J>
std::string dumpWith(const J& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::error(std::string("json: dump failed: ") + e.what());
        // Still valid JSON, but the caller cannot tell it from a real null.
        return "null";
    }
}

template <class J>
std::optional<J> parseWith(std::string_view text, const char* what, size_t maxKeys) {
    size_t keys = 0;
    try {
        typename J::parser_callback_t limit = [&keys, maxKeys](int depth, typename J::parse_event_t event, J&) {
            // depth counts the enclosing containers, so the outermost has 0: 256 nested levels
            // pass and the 257th throws.
            if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) &&
                depth >= kMaxDepth)
                throw TooDeep{};
            // Counts keys over the whole document, nested objects and repeated keys included.
            if (event == J::parse_event_t::key && ++keys > maxKeys) throw TooManyKeys{};
            return true;
        };
        return J::parse(text.begin(), text.end(), limit, true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        if (what) Log::warning(std::string("json: ") + what + ": nested deeper than " + std::to_string(kMaxDepth));
    } catch (const TooManyKeys&) {
        if (what) Log::warning(std::string("json: ") + what + ": more than " + std::to_string(maxKeys) + " keys");
    } catch (const std::exception& e) {
        if (what) Log::warning(std::string("json: ") + what + ": " + e.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> parse(std::string_view text, const char* what) {
    return parseWith<Json>(text, what, kMaxOrderedKeys);
}

std::optional<JsonDoc> parseDoc(std::string_view text, const char* what, size_t maxKeys) {
    return parseWith<JsonDoc>(text, what, maxKeys);
}

std::string dump(const Json& value) { return dumpWith(value, -1); }
std::string dumpPretty(const Json& value) { return dumpWith(value, 2); }

std::string dump(const JsonDoc& value) { return dumpWith(value, -1); }

// The pointer leads into obj, so it must not outlive it. A key holding JSON null still gives a
// non-null pointer.
template <class J>
const J* get(const J& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

template <class J>
std::string getString(const J& obj, std::string_view key, const std::string& def) {
    const J* v = get(obj, key);
    return v && v->is_string() ? v->template get<std::string>() : def;
}

template <class J>
int getInt(const J& obj, std::string_view key, int def) {
    const J* v = get(obj, key);
    if (!v) return def;
    // 3.0 reads as 3, while 3.5, "3" and 3000000000 give def.
    return integral<int>(*v).value_or(def);
}

template <class J>
long long getInt64(const J& obj, std::string_view key, long long def) {
    const J* v = get(obj, key);
    if (!v) return def;
    return integral<long long>(*v).value_or(def);
}

template <class J>
double getNumber(const J& obj, std::string_view key, double def) {
    const J* v = get(obj, key);
    return v && v->is_number() ? v->template get<double>() : def;
}

template <class J>
bool getBool(const J& obj, std::string_view key, bool def) {
    const J* v = get(obj, key);
    return v && v->is_boolean() ? v->template get<bool>() : def;
}

// The template bodies live here, so other files can link only against the types instantiated
// below; a new reader needs its line too.
#define BALLAD_JSON_READERS(J)                                                     \
    template const J* get<J>(const J&, std::string_view);                          \
    template std::string getString<J>(const J&, std::string_view, const std::string&); \
    template int getInt<J>(const J&, std::string_view, int);                       \
    template long long getInt64<J>(const J&, std::string_view, long long);         \
    template double getNumber<J>(const J&, std::string_view, double);              \
    template bool getBool<J>(const J&, std::string_view, bool);
BALLAD_JSON_READERS(Json)
BALLAD_JSON_READERS(JsonDoc)
#undef BALLAD_JSON_READERS

}  // namespace engine::json
