#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::unicode {

bool isValidUtf8(std::string_view s);
// Code points of a UTF-8 text; invalid bytes come out as U+FFFD.
std::vector<char32_t> decode(std::string_view s);
std::string encode(const std::vector<char32_t>& cps);
std::string encode(char32_t cp);
size_t codePointCount(std::string_view s);
// The first n code points.
std::string prefix(std::string_view s, size_t n);
// Text from outside cut for a label: the first n code points and "…" when there were more.
std::string clip(std::string_view s, size_t n);

// Normalisation forms; invalid UTF-8 is returned unchanged.
std::string nfd(std::string_view s);
std::string nfc(std::string_view s);
// True for U+0300..U+036F (the block "Combining Diacritical Marks").
bool isCombiningDiacritical(char32_t cp);
// Simple case folding / mapping of one code point.
char32_t toLower(char32_t cp);
char32_t toUpper(char32_t cp);
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
// Case-insensitive equality by simple case folding.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::unicode
