#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/gfx/Image.h"

// The stage's sprites by path, at the scale and pivot each stage asks for, made once per run
// over the pictures of the engine's picture cache (which reads, shares and uploads them).
class SpriteLibrary {
public:
    // The running App's library, made on first use; null without an App.
    static SpriteLibrary* current();

    // The sprite of "path" (".png" may be omitted); null, logged once, when it cannot be read.
    std::shared_ptr<engine::Sprite> get(const std::string& path, float pixelsPerUnit = 100.f,
                                        engine::Vector2 pivot = {0.5f, 0.5f});

private:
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
};
