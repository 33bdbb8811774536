/*
 * Turns asset names into paths of real files under one root folder, and builds objects from
 * factories registered by name. Text loading goes through find, so it shares the same path check
 * and extension order. A template that is unknown, throws or builds nothing ends in a log line and
 * null, so callers must test the result.
 */
#include "engine/io/Resources.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace engine {

Resources::Resources(std::string assetsDir) : root_(std::move(assetsDir)) {
    // find compares resolved paths with root_, so trailing slashes are cut: "assets//" becomes
    // "assets", while a lone "/" is kept.
    if (root_.empty()) root_ = Paths::defaultAssetsDir();
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::optional<std::string> Resources::find(const std::string& path,
                                           std::initializer_list<const char*> extensions) const {
    auto base = Paths::resolveUnder(root_, path, "asset");
    // A path that resolves to the root itself names no asset.
    if (!base || *base == root_) return std::nullopt;
    // With the error_code overload a failed file query counts as no file instead of throwing.
    auto isFile = [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    };
    if (extensions.size() == 0) return isFile(*base) ? base : std::nullopt;
    // Extensions are appended, never swapped: "a.b" with ".json" tries "a.b.json". An empty or
    // null entry tries the path as given, and the first hit wins.
    for (const char* ext : extensions) {
        std::string candidate = *base + (ext ? ext : "");
        if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(const std::string& path,
                                               std::initializer_list<const char*> extensions) const {
    auto file = find(path, extensions);
    if (!file) return std::nullopt;
    return files::readText(*file);
}

void Resources::registerPrefab(const std::string& name, Factory factory) {
    if (!factory) {
        Log::warning("Resources: empty factory for template \"" + name + "\" ignored");
        return;
    }
    // Registering a name again replaces its earlier factory.
    prefabs_[name] = std::move(factory);
}

bool Resources::hasPrefab(const std::string& name) const { return prefabs_.count(name) > 0; }

GameObject* Resources::instantiate(const std::string& name) const {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
        Log::error("Resources: no template named \"" + name + "\"");
        return nullptr;
    }
    try {
        GameObject* go = it->second();
        if (!go) Log::error("Resources: template \"" + name + "\" built nothing");
        return go;
    } catch (const std::exception& e) {
        Log::error("Resources: template \"" + name + "\" failed: " + e.what());
    } catch (...) {
        Log::error("Resources: template \"" + name + "\" failed");
    }
    return nullptr;
}

Resources& Resources::current() {
    if (App* app = App::current())
        if (auto* r = app->service<Resources>()) return *r;
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) Log::warning("Resources: none set up; using the default assets folder");
    // Never deleted, so references to it stay valid until the process ends.
    static Resources* fallback = new Resources(Paths::defaultAssetsDir());
    return *fallback;
}

}  // namespace engine
