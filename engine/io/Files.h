#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Plain file helpers on absolute paths (callers resolve them through Paths first).
namespace files {

bool exists(const std::string& path);
// The whole file; none when missing, not a regular file, or larger than maxBytes (logged, and the
// cause in `why` when given). Opened without blocking and checked before any read, so a named
// pipe, a device or a folder at the path never stalls the game.
std::optional<std::string> readText(const std::string& path, size_t maxBytes = 64u << 20, std::string* why = nullptr);
// At most the first `maxBytes` of a regular file (all of a shorter one); none as readText.
std::optional<std::string> readHead(const std::string& path, size_t maxBytes, std::string* why = nullptr);
// A descriptor on a regular file opened with `flags` (O_CLOEXEC and O_NONBLOCK added; the latter
// is cleared once the file is known to be regular), or -1 with the cause in `why`.
int openRegular(const std::string& path, int flags, std::string& why, mode_t mode = 0644);
// Appends `bytes` to a regular file (created when missing) in one write, so a line is never
// torn by another writer; a link at the path is refused, not followed. False with the cause in
// `why`.
bool append(const std::string& path, std::string_view bytes, std::string& why);
// Writes through a temporary file in the same folder, flushed and fsync'd, then renamed over the
// target, so readers see the old or the new file, never a mix. Creates parent folders.
// False (and a log line) on any failure; the old file is then untouched.
bool writeAtomic(const std::string& path, std::string_view bytes);
// A new file beside `path` (its name in `temp`, parent folders created), open for writing, for
// a file written whole and then renamed over `path`. -1 with the cause in `why` when something
// other than a regular file stands at `path` (a device, a pipe, a folder or a link stays), or
// the file cannot be created.
int createBeside(const std::string& path, std::string& temp, std::string& why);
// Removes the temporary files writeAtomic leaves when a process dies mid-write (name.tmp-PID-N)
// anywhere under `folder` (links not followed), keeping those of processes still running: another
// copy of the game may be writing. Answers how many went.
int removeStaleTemporaries(const std::string& folder);
// True when a file was removed; false when there was none or it could not be (logged).
bool remove(const std::string& path);
// Moves a broken file aside as path + ".corrupt-<n>"; answers the new name ("" on failure).
std::string moveAside(const std::string& path);

}  // namespace files
}  // namespace engine
