#include "engine/io/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Outside input may hold anything; keep the log line printable.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    if (s.size() > 200) out += "...";
    return out;
}

std::string trimTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void refuse(const char* what, const std::string& relative, const char* why) {
    Log::warning(std::string("Paths: refused ") + what + " path \"" + printable(relative) + "\": " + why);
}

// Whether a part of `joined` under `root` is a link, or cannot be looked at (a part that does
// not exist ends the walk: nothing below it exists either).
bool linkBelow(const std::string& root, const std::string& joined) {
    std::string at = root == "/" ? std::string() : root;
    size_t pos = 0;
    while (pos <= joined.size()) {
        size_t end = joined.find('/', pos);
        if (end == std::string::npos) end = joined.size();
        at += '/';
        at.append(joined, pos, end - pos);
        pos = end + 1;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return errno != ENOENT;
        if (S_ISLNK(st.st_mode)) return true;
        if (!S_ISDIR(st.st_mode)) return pos <= joined.size();  // a file with more parts after it
    }
    return false;
}

bool isInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.lexically_normal().string();
    auto c = candidate.lexically_normal().string();
    r = trimTrailingSlashes(r);
    c = trimTrailingSlashes(c);
    if (c == r) return true;
    if (r == "/") return !c.empty() && c[0] == '/';
    return c.size() > r.size() && c.compare(0, r.size(), r) == 0 && c[r.size()] == '/';
}

}  // namespace

Paths::Paths(std::string dataDir, std::string assetsDir)
    : dataDir_(trimTrailingSlashes(std::move(dataDir))), assetsDir_(trimTrailingSlashes(std::move(assetsDir))) {
    if (dataDir_.empty()) dataDir_ = defaultDataDir();
    if (dataDir_.empty()) {
        Log::error("Paths: no home folder to keep the data in");
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) Log::error("Paths: cannot create data folder " + dataDir_ + ": " + ec.message());
}

std::string Paths::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG: a relative value is to be ignored.
    if (xdg && xdg[0] == '/') return trimTrailingSlashes(xdg) + "/ballad-lane";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return trimTrailingSlashes(home) + "/.local/share/ballad-lane";
    // Started without HOME (a service, `env -i`): the user's own home, never the current folder.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return trimTrailingSlashes(user->pw_dir) + "/.local/share/ballad-lane";
    return "";
}

std::string Paths::defaultAssetsDir() {
    const char* env = std::getenv("BALLAD_ASSETS");
    if (env && env[0]) return trimTrailingSlashes(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "assets";
    return (exe.parent_path() / "assets").string();
}

std::optional<std::string> Paths::resolve(const std::string& relative) const {
    return resolveUnder(dataDir_, relative, "data");
}

std::optional<std::string> Paths::resolveAsset(const std::string& relative) const {
    return resolveUnder(assetsDir_, relative, "asset");
}

std::optional<std::string> Paths::resolveUnder(const std::string& rootIn, const std::string& relative,
                                               const char* what) {
    if (relative.find('\0') != std::string::npos) {
        refuse(what, relative, "holds NUL");
        return std::nullopt;
    }
    if (relative.find('\\') != std::string::npos) {
        refuse(what, relative, "holds a backslash");
        return std::nullopt;
    }
    std::string joined;
    size_t pos = 0;
    while (pos <= relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string::npos) end = relative.size();
        std::string part = relative.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            refuse(what, relative, "leaves the folder");
            return std::nullopt;
        }
        if (!joined.empty()) joined += '/';
        joined += part;
    }

    std::string root = trimTrailingSlashes(rootIn.empty() ? std::string(".") : rootIn);
    if (joined.empty()) return root;
    std::string full = (root == "/" ? root : root + "/") + joined;

    // A link inside the folder may still point out of it. With no link below the root (the
    // usual case: a few lstat calls) the path is inside whatever the root itself resolves to.
    if (!linkBelow(root, joined)) return full;
    std::error_code ec1, ec2;
    fs::path realRoot = fs::weakly_canonical(root, ec1);
    fs::path realFull = fs::weakly_canonical(full, ec2);
    // A path that cannot be followed (a link loop, a folder we may not enter) cannot be checked.
    if (ec1 || ec2) {
        refuse(what, relative, ("cannot be checked: " + (ec1 ? ec1 : ec2).message()).c_str());
        return std::nullopt;
    }
    if (!isInside(realRoot, realFull)) {
        refuse(what, relative, "a link leads out of the folder");
        return std::nullopt;
    }
    return full;
}

bool Paths::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool Paths::isSafeRelativePath(const std::string& relative) {
    if (relative.empty()) return false;
    size_t pos = 0;
    while (true) {
        size_t end = relative.find('/', pos);
        if (!isSafeFileName(relative.substr(pos, end == std::string::npos ? std::string::npos : end - pos)))
            return false;
        if (end == std::string::npos) return true;
        pos = end + 1;
    }
}

}  // namespace engine
