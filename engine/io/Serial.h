#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ".dat" format: a small versioned binary of our own (no general object deserializer).
// Layout: magic "BLDT", u16 version, u16 type tag length + tag, u32 count, then count entries of
// u32 length + bytes. All integers little-endian. Anything that does not match reads as none.
namespace serial {

constexpr uint16_t kVersion = 1;

std::string encodeStrings(std::string_view typeTag, const std::vector<std::string>& items);
std::optional<std::vector<std::string>> decodeStrings(std::string_view typeTag, std::string_view bytes);

}  // namespace serial
}  // namespace engine
