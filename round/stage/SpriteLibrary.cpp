/*
 * Makes sprites on demand and keeps them by path, scale and pivot, so equal requests share one
 * sprite object.
 */
#include "round/stage/SpriteLibrary.h"

#include "engine/core/Engine.h"
#include "engine/gfx/PictureCache.h"

SpriteLibrary* SpriteLibrary::current() {
    engine::App* app = engine::App::current();
    if (!app) return nullptr;
    if (auto* s = app->service<SpriteLibrary>()) return s;
    auto s = std::make_shared<SpriteLibrary>();
    app->setService(s);
    // The App has to hold the service, as the local shared pointer ends here.
    return s.get();
}

std::shared_ptr<engine::Sprite> SpriteLibrary::get(const std::string& path, float pixelsPerUnit,
                                                    engine::Vector2 pivot) {
    // Written as a negation so that NaN is caught too; a NaN scale in a key would break the map's
    // ordering.
    if (!(pixelsPerUnit > 0.f)) {
        engine::Log::warning("SpriteLibrary: " + path + " asked with pixels per unit " +
                             std::to_string(pixelsPerUnit) + "; 100 used");
        pixelsPerUnit = 100.f;
    }
    if (auto it = sprites_.find(KeyView(path, pixelsPerUnit, pivot.x, pivot.y)); it != sprites_.end())
        return it->second;
    engine::PictureCache* pictures = engine::PictureCache::current();
    std::shared_ptr<const engine::Image> image = pictures ? pictures->picture(path) : nullptr;
    std::shared_ptr<engine::Sprite> sprite;
    if (image) {
        sprite = engine::Sprite::fromImage(std::move(image), pivot);
        if (sprite) {
            sprite->pixelsPerUnit = pixelsPerUnit;
            sprite->name = path;
        }
    }
    // A failed picture is stored as null as well, so later requests for it end at the find above
    // without another read.
    sprites_[Key{path, pixelsPerUnit, pivot.x, pivot.y}] = sprite;
    return sprite;
}
