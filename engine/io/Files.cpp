/*
 * Reads, appends, replaces and tidies files, reporting failure through return values, the log or a
 * cause string. Reads and appends go through openRegular, which settles what kind of file it has
 * before any byte moves. Replacement goes through a uniquely named temporary in the same folder
 * and a rename; the process id in that name later lets removeStaleTemporaries tell a leftover from
 * a write in progress. Several steps depend on errno, so it has to be read before another system
 * call can change it.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::files {
namespace {

namespace fs = std::filesystem;

std::string errnoText() { return std::strerror(errno); }

// Owns one descriptor and closes it on scope exit, which covers the early returns. Not copyable,
// since a second close of the same number could hit a descriptor opened in the meantime.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closing reports write-back errors on some file systems, so it is checked.
    bool close() {
        // Cleared before closing, so neither a second call nor the destructor closes the number
        // again, even after a failed close. With nothing left to close the answer is true.
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal arriving first (EINTR) just means trying again.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool exists(const std::string& path) {
    // The error_code form does not throw; a path that cannot be examined counts as not existing.
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The type is checked with fstat on the open descriptor, not on the path, so the file checked is
// the one later used even if the path is replaced meanwhile. The caller owns the descriptor
// returned.
int openRegular(const std::string& path, int flags, std::string& why, mode_t mode) {
    if (path.empty()) {
        why = "no file name";
        errno = ENOENT;  // as good as missing: the caller says why it has none
        return -1;
    }
    // Non-blocking, so opening a pipe with no writer (or reader) returns at once; no controlling
    // terminal from a tty at the path.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        // A pipe opened for writing with no reader.
        why = errno == ENXIO ? "a named pipe or device with no reader" : errnoText();
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errnoText();
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode)    ? "a folder, not a file"
              : S_ISFIFO(st.st_mode) ? "a named pipe, not a file"
              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a file"
              : S_ISSOCK(st.st_mode) ? "a socket, not a file"
                                     : "not a regular file";
        ::close(fd);
        // Set after close, which may change errno. readUpTo stays silent on ENOENT, so a wrong
        // file type must carry another code to be logged.
        errno = EINVAL;
        return -1;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

namespace {

// A regular file's bytes up to `maxBytes`: past them the whole file is refused, or, as a head,
// cut there.
std::optional<std::string> readUpTo(const std::string& path, size_t maxBytes, bool head, std::string* why) {
    auto refuse = [&](const std::string& cause, bool log) -> std::optional<std::string> {
        if (log) Log::warning("files: " + path + ": " + cause);
        if (why) *why = cause;
        return std::nullopt;
    };
    std::string cause;
    Fd fd(openRegular(path, O_RDONLY, cause));
    // A missing file is the caller's ordinary case and not worth a line here.
    if (fd.get() < 0) return refuse(cause, errno != ENOENT);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return refuse(errnoText(), true);
    // An early refusal that saves reading a file already too big; the loop below checks again
    // against the bytes really read.
    if (!head && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refuse(std::to_string(st.st_size) + " bytes, over the limit of " + std::to_string(maxBytes), true);
    std::string out;
    out.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    char buf[64 * 1024];
    while (!head || out.size() < maxBytes) {
        // With a head of 100000 bytes the first request is for 65536 and the next for at most
        // 34464, so a head never passes its limit. A whole read asks for full buffers until end of
        // file, which is how growth is noticed.
        const size_t want = head ? std::min(sizeof buf, maxBytes - out.size()) : sizeof buf;
        ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse("read failed: " + errnoText(), true);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            return refuse("grew over the limit of " + std::to_string(maxBytes) + " bytes", true);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace

std::optional<std::string> readText(const std::string& path, size_t maxBytes, std::string* why) {
    return readUpTo(path, maxBytes, false, why);
}

std::optional<std::string> readHead(const std::string& path, size_t maxBytes, std::string* why) {
    return readUpTo(path, maxBytes, true, why);
}

bool append(const std::string& path, std::string_view bytes, std::string& why) {
    // O_APPEND places each write at the end of the file as it is then, whatever other writers have
    // added.
    Fd fd(openRegular(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, why));
    if (fd.get() < 0) {
        if (errno == ELOOP) why = "a link, not a file";
        return false;
    }
    ssize_t n;
    do {
        n = ::write(fd.get(), bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    // A short write is not continued, because the rest could land after another writer's bytes.
    // False can therefore still mean that part of the data is in the file.
    if (n < 0 || static_cast<size_t>(n) != bytes.size()) {
        why = n < 0 ? errnoText() : "short write";
        return false;
    }
    if (!fd.close()) {
        why = errnoText();
        return false;
    }
    return true;
}

// On success the caller owns both the descriptor and the file named in temp: closing, renaming or
// deleting them is its job.
int createBeside(const std::string& path, std::string& temp, std::string& why) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    struct stat st {};
    // lstat looks at a link itself rather than its target, so a link is refused too. A missing
    // path makes lstat fail and passes.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = path + " is not a regular file; not replaced";
        return -1;
    }
    static std::atomic<unsigned> counter{0};
    // The process id keeps two processes apart and the counter two calls within one; O_EXCL then
    // refuses a name that is already taken.
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) why = "cannot create " + temp + ": " + errnoText();
    return fd;
}

bool writeAtomic(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        Log::error("files: write to an empty path");
        return false;
    }
    fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::error("files: cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }

    static std::atomic<unsigned> counter{0};
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        Log::error("files: cannot write " + path + ": " + errnoText());
        return false;
    }
    // The chain stops at the first failure and keeps its name for the log. The order matters: the
    // data is synced before the rename, or a crash could leave the target's name on incomplete
    // contents.
    const char* step = nullptr;
    if (!writeAll(fd.get(), bytes))
        step = "write";
    else if (::fsync(fd.get()) != 0)
        step = "fsync";
    else if (!fd.close())
        step = "close";
    else if (::rename(tmp.c_str(), path.c_str()) != 0)
        step = "rename";
    if (step) {
        // Logged before the clean-up, whose calls could overwrite errno.
        Log::error(std::string("files: ") + step + " failed for " + path + ": " + errnoText());
        fd.close();
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced; best effort.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return true;
}

namespace {

// The writer's process id when `name` is a temporary of writeAtomic ("<target>.tmp-PID-N").
std::optional<pid_t> temporaryOwner(const std::string& name) {
    // For "save.json.tmp-812-3" the marker is found at 9, strtol reads 812 and stops at the dash,
    // and the rest, "3", is all digits, so the answer is 812. A marker at position 0 has no target
    // name before it and is refused.
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return std::nullopt;
    const char* p = name.c_str() + at + 5;
    char* end = nullptr;
    // strtol reports an out-of-range number through errno and does not clear it on success.
    errno = 0;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || errno != 0 || pid <= 0) return std::nullopt;
    const char* n = end + 1;
    if (*n == '\0' || std::strspn(n, "0123456789") != std::strlen(n)) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests whether the process exists. A refusal for lack of
// permission means it does, so ESRCH alone counts as gone.
bool processGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so links need their own test.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const auto owner = temporaryOwner(it->path().filename().string());
        if (!owner || !processGone(*owner)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    // An error while walking ends the loop early; files removed up to then are still counted.
    if (removed > 0)
        Log::info("files: removed " + std::to_string(removed) + " unfinished temporary file(s) in " + folder);
    return removed;
}

bool remove(const std::string& path) {
    std::error_code ec;
    // A missing path is not an error to fs::remove: it gives false with ec clear, so nothing is
    // logged.
    bool removed = fs::remove(path, ec);
    if (ec) {
        Log::warning("files: cannot remove " + path + ": " + ec.message());
        return false;
    }
    return removed;
}

std::string moveAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        // exists is false for a link whose target is missing, hence the second test; rename would
        // replace such a link.
        if (fs::exists(aside, ec) || fs::is_symlink(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            Log::error("files: cannot move " + path + " aside: " + ec.message());
            return "";
        }
        return aside;
    }
    Log::error("files: no free name to move " + path + " aside");
    return "";
}

}  // namespace engine::files
