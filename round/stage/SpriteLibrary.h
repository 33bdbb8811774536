#pragma once
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

// Packaged PNG pictures as sprites, decoded once per run and shared by every stage.
class SpriteLibrary {
public:
    // The running App's library, made on first use; null without an App.
    static SpriteLibrary* current();

    // The sprite of "path" (".png" may be omitted); null, logged once, when it cannot be read.
    std::shared_ptr<engine::Sprite> get(const std::string& path, float pixelsPerUnit = 100.f,
                                        engine::Vector2 pivot = {0.5f, 0.5f});
    // Decodes the pictures of these paths not read yet, on several threads at once, so a round
    // that shows many frames starts without decoding them one after another.
    void preload(const std::vector<std::string>& paths);
    size_t size() const { return sprites_.size(); }
    void clear() { sprites_.clear(); }

    struct ContentKey {
        size_t hash;
        uint64_t fnv;
        size_t bytes;
        auto operator<=>(const ContentKey&) const = default;
    };

private:
    // The picture of a file: its size alone headless, else decoded (shared with any held picture
    // of the same bytes) and handed to the window as a texture.
    std::shared_ptr<const engine::Image> load(const std::string& file);

    struct Key {
        std::string path;
        float pixelsPerUnit;
        float pivotX, pivotY;
    };
    // A lookup by a view of the path, so finding a sprite already made copies no string.
    struct KeyView {
        std::string_view path;
        float pixelsPerUnit;
        float pivotX, pivotY;
        KeyView(std::string_view p, float ppu, float x, float y) : path(p), pixelsPerUnit(ppu), pivotX(x), pivotY(y) {}
        KeyView(const Key& k) : KeyView(k.path, k.pixelsPerUnit, k.pivotX, k.pivotY) {}
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const {
            if (a.path != b.path) return a.path < b.path;
            if (a.pixelsPerUnit != b.pixelsPerUnit) return a.pixelsPerUnit < b.pixelsPerUnit;
            if (a.pivotX != b.pivotX) return a.pivotX < b.pivotX;
            return a.pivotY < b.pivotY;
        }
    };
    std::map<Key, std::shared_ptr<engine::Sprite>, KeyLess> sprites_;
    // Pictures shared by sprites of other sizes.
    std::map<std::string, std::shared_ptr<const engine::Image>> images_;
    std::map<ContentKey, std::weak_ptr<const engine::Image>> byContent_;
};
