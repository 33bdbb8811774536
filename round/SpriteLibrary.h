#pragma once
#include <map>
#include <memory>
#include <string>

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
    size_t size() const { return sprites_.size(); }
    void clear() { sprites_.clear(); }

private:
    struct Key {
        std::string path;
        float pixelsPerUnit;
        float pivotX, pivotY;
        bool operator<(const Key& o) const {
            if (path != o.path) return path < o.path;
            if (pixelsPerUnit != o.pixelsPerUnit) return pixelsPerUnit < o.pixelsPerUnit;
            if (pivotX != o.pivotX) return pivotX < o.pivotX;
            return pivotY < o.pivotY;
        }
    };
    std::map<Key, std::shared_ptr<engine::Sprite>> sprites_;
    // Pictures shared by sprites of other sizes.
    std::map<std::string, std::shared_ptr<const engine::Image>> images_;
};
