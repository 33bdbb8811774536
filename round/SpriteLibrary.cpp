/*
 * Hands out sprites cached by path, pixels per unit and pivot, above a second cache of decoded
 * pictures by path alone. A request tries the sprite cache, then the picture cache, and then reads
 * and decodes the file. Failures are cached as null in both maps, so a repeated request does no
 * new file work.
 */
#include "round/SpriteLibrary.h"

#include "engine/core/Engine.h"
#include "engine/io/Resources.h"

SpriteLibrary* SpriteLibrary::current() {
    engine::App* app = engine::App::current();
    if (!app) return nullptr;
    if (auto* s = app->service<SpriteLibrary>()) return s;
    auto s = std::make_shared<SpriteLibrary>();
    // The App's share keeps the library alive once the local pointer is gone.
    app->setService(s);
    return s.get();
}

std::shared_ptr<engine::Sprite> SpriteLibrary::get(const std::string& path, float pixelsPerUnit,
                                                    engine::Vector2 pivot) {
    // Written as a negation so that NaN is caught as well; a NaN in the key would break the map's
    // ordering.
    if (!(pixelsPerUnit > 0.f)) {
        engine::Log::warning("SpriteLibrary: " + path + " asked with pixels per unit " +
                             std::to_string(pixelsPerUnit) + "; 100 used");
        pixelsPerUnit = 100.f;
    }
    if (auto it = sprites_.find(KeyView(path, pixelsPerUnit, pivot.x, pivot.y)); it != sprites_.end())
        return it->second;
    Key key{path, pixelsPerUnit, pivot.x, pivot.y};
    std::shared_ptr<const engine::Image> image;
    if (auto it = images_.find(path); it != images_.end()) {
        image = it->second;
    } else {
        auto* resources = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
        std::optional<std::string> file = resources ? resources->find(path, {".png", ""}) : std::nullopt;
        if (!file) {
            engine::Log::warning("SpriteLibrary: no picture " + path);
        } else if (auto decoded = engine::loadPng(*file)) {
            image = std::make_shared<engine::Image>(std::move(*decoded));
        }
        images_[path] = image;  // a missing picture is looked for once
    }
    std::shared_ptr<engine::Sprite> sprite;
    if (image) {
        sprite = engine::Sprite::fromImage(image, pivot);
        if (sprite) {
            sprite->pixelsPerUnit = pixelsPerUnit;
            sprite->name = path;
        }
    }
    sprites_[key] = sprite;
    return sprite;
}
