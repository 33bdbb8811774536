#pragma once
#include <optional>
#include <string>

namespace engine {

// The persistent data folder and the packaged asset folder. Every path built from outside input
// (ids, server replies, chart names) goes through resolve(), which refuses anything that would
// leave the folder.
class Paths {
public:
    // dataDir: the persistent folder (created if missing). assetsDir: the packaged assets.
    Paths(std::string dataDir, std::string assetsDir);

    // $XDG_DATA_HOME/ballad-lane, else ~/.local/share/ballad-lane with ~ from $HOME or, when
    // that is unset, the password database; "" when neither knows a home.
    static std::string defaultDataDir();
    // $BALLAD_ASSETS, else "assets" beside the executable.
    static std::string defaultAssetsDir();

    const std::string& dataDir() const { return dataDir_; }
    const std::string& assetsDir() const { return assetsDir_; }

    // dataDir + "/" + relative. A leading "/" (or several) in `relative` is still relative.
    // None (and a warning) when `relative` holds NUL, "..", or would otherwise leave the folder,
    // also through a link, or when the file system cannot say where it leads.
    std::optional<std::string> resolve(const std::string& relative) const;
    std::optional<std::string> resolveAsset(const std::string& relative) const;

    // True when `name` is a single safe path component: non-empty, no "/", "\\", NUL, "." or "..".
    static bool isSafeFileName(const std::string& name);
    // True when `relative` is a safe relative path (components joined by "/").
    static bool isSafeRelativePath(const std::string& relative);
    // root + "/" + relative under the rules of resolve(); `what` names the folder in the warning.
    static std::optional<std::string> resolveUnder(const std::string& root, const std::string& relative,
                                                   const char* what = "data");

private:
    std::string dataDir_;
    std::string assetsDir_;
};

}  // namespace engine
