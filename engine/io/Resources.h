#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class GameObject;

// Packaged assets by path under the assets folder, and object templates ("prefabs") built by
// registered factories.
class Resources {
public:
    explicit Resources(std::string assetsDir);

    const std::string& root() const { return root_; }
    // Absolute path of a packaged asset; none when missing or when the path is unsafe.
    // `path` may omit the extension: the candidates in `extensions` are tried in order.
    std::optional<std::string> find(const std::string& path, std::initializer_list<const char*> extensions = {}) const;
    bool exists(const std::string& path) const { return find(path).has_value(); }
    std::optional<std::string> loadText(const std::string& path,
                                        std::initializer_list<const char*> extensions = {".json", ".txt", ""}) const;

    using Factory = std::function<GameObject*()>;
    void registerPrefab(const std::string& name, Factory factory);
    bool hasPrefab(const std::string& name) const;
    // A new object built by the template's factory; null (and a log line) when unknown.
    GameObject* instantiate(const std::string& name) const;

    // The resources of the running App.
    static Resources& current();

private:
    std::string root_;
    std::map<std::string, Factory> prefabs_;
};

}  // namespace engine
