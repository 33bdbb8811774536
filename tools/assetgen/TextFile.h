#pragma once
#include <filesystem>
#include <string>

namespace assetgen {

// Whole-file text helpers; false with a reason in `error`.
bool readText(const std::filesystem::path& p, std::string& out, std::string& error);
// Through a temporary file and a rename, so an interrupted build never leaves half a file.
bool writeText(const std::filesystem::path& p, const std::string& text, std::string& error);

}  // namespace assetgen
