#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"

namespace engine {

// The run's packaged PNG pictures (paths under the assets, ".png" may be omitted), one cache for
// every screen, made on the App on first use.
// - `picture`, `sprite` and `preload` read a file once per run and keep what they read until the
//   App goes: in the window the picture is decoded and handed to the window as a texture at
//   once (its pixels freed then), headless only its size is read from the header (the screenshot
//   reads the pixels from the file). A trimmed frame keeps its place on its canvas (read from
//   the header either way). A file of the same bytes as a picture still held is that picture,
//   and so one texture. A missing file gives none, logged once and not looked for again; a file
//   that is not a picture gives none (the decoder logs it), and is not read again.
// - `screenSprite` is for a screen's own pictures, kept only while something holds the sprite
//   (a screen asked for again while shown gets the same one): decoded at once, or, for screens
//   built before they show, read by the header alone and decoded when first drawn. A missing
//   file gives none quietly and a broken one none with a log line; both are looked for again at
//   the next call.
class PictureCache {
public:
    // The running App's cache; null without an App.
    static PictureCache* current();

    std::shared_ptr<const Image> picture(const std::string& path);
    // The picture as a sprite centred on its canvas at 100 pixels per unit, named by its path.
    std::shared_ptr<Sprite> sprite(const std::string& path);
    // Decodes the pictures of these paths not read yet, on several threads at once, so a screen
    // that shows many starts without decoding them one after another.
    void preload(const std::vector<std::string>& paths);

    enum class Decode { Now, WhenDrawn };
    std::shared_ptr<Sprite> screenSprite(const std::string& path, Decode decode);

    struct ContentKey {
        size_t hash;
        uint64_t fnv;
        size_t bytes;
        auto operator<=>(const ContentKey&) const = default;
    };

private:
    std::shared_ptr<const Image> load(const std::string& file);

    std::map<std::string, std::shared_ptr<const Image>, std::less<>> pictures_;
    std::map<ContentKey, std::weak_ptr<const Image>> byContent_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::weak_ptr<Sprite>, std::less<>> shown_[2];  // by Decode
};

}  // namespace engine
