#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Plain file helpers on absolute paths (callers resolve them through Paths first).
namespace files {

bool exists(const std::string& path);
// The whole file; none when missing, not a regular file, or larger than maxBytes (logged).
std::optional<std::string> readText(const std::string& path, size_t maxBytes = 64u << 20);
// Writes through a temporary file in the same folder, flushed and fsync'd, then renamed over the
// target, so readers see the old or the new file, never a mix. Creates parent folders.
// False (and a log line) on any failure; the old file is then untouched.
bool writeAtomic(const std::string& path, std::string_view bytes);
// True when a file was removed; false when there was none or it could not be (logged).
bool remove(const std::string& path);
// Moves a broken file aside as path + ".corrupt-<n>"; answers the new name ("" on failure).
std::string moveAside(const std::string& path);

}  // namespace files
}  // namespace engine
