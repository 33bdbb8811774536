#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's JSON: nlohmann's ordered_json (keys keep their insertion order, so written bodies
// come out as built), read leniently and never throwing. Each key insert into an ordered object
// searches it from the start, so a document read from outside only for its values is read as a
// JsonDoc instead: keys sorted, n log n for an object of n keys.
using Json = nlohmann::ordered_json;
using JsonDoc = nlohmann::json;

namespace json {

// At most this many keys in one parsed document; a bigger one is refused.
constexpr size_t kMaxKeys = 100000;
// The ordered type pays n² for an object of n keys, so it takes fewer.
constexpr size_t kMaxOrderedKeys = 10000;
// A song catalogue (packaged, or the backend's song list) has a dozen or so keys per song and
// may hold tens of thousands of songs: read as a JsonDoc with this cap.
constexpr size_t kMaxCatalogueKeys = 1000000;

// Parsed value, or none (and, when `what` is given, a warning naming it and the cause).
std::optional<Json> parse(std::string_view text, const char* what = nullptr);
std::optional<JsonDoc> parseDoc(std::string_view text, const char* what = nullptr, size_t maxKeys = kMaxKeys);
// Compact text; invalid UTF-8 in strings is replaced, never thrown.
std::string dump(const Json& value);
std::string dump(const JsonDoc& value);
std::string dumpPretty(const Json& value);

// Lenient readers: a missing key or a value of another type reads as the default. For Json and
// JsonDoc.
template <class J>
std::string getString(const J& obj, std::string_view key, const std::string& def = "");
template <class J>
int getInt(const J& obj, std::string_view key, int def = 0);
template <class J>
long long getInt64(const J& obj, std::string_view key, long long def = 0);
template <class J>
double getNumber(const J& obj, std::string_view key, double def = 0);
template <class J>
bool getBool(const J& obj, std::string_view key, bool def = false);
template <class J>
const J* get(const J& obj, std::string_view key);  // null when absent or not an object

}  // namespace json
}  // namespace engine
