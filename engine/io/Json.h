#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's JSON: nlohmann's ordered_json (keys keep their insertion order, so written bodies
// come out as built), read leniently and never throwing.
using Json = nlohmann::ordered_json;

namespace json {

// Parsed value, or none (and, when `what` is given, a warning naming it and the cause).
std::optional<Json> parse(std::string_view text, const char* what = nullptr);
// Compact text; invalid UTF-8 in strings is replaced, never thrown.
std::string dump(const Json& value);
std::string dumpPretty(const Json& value);

// Lenient readers: a missing key or a value of another type reads as the default.
std::string getString(const Json& obj, std::string_view key, const std::string& def = "");
int getInt(const Json& obj, std::string_view key, int def = 0);
long long getInt64(const Json& obj, std::string_view key, long long def = 0);
double getNumber(const Json& obj, std::string_view key, double def = 0);
bool getBool(const Json& obj, std::string_view key, bool def = false);
const Json* get(const Json& obj, std::string_view key);  // null when absent or not an object

}  // namespace json
}  // namespace engine
