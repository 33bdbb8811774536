#include "round/stage/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/Resources.h"

SpriteLibrary* SpriteLibrary::current() {
    engine::App* app = engine::App::current();
    if (!app) return nullptr;
    if (auto* s = app->service<SpriteLibrary>()) return s;
    auto s = std::make_shared<SpriteLibrary>();
    app->setService(s);
    return s.get();
}

namespace {

std::optional<std::string> findFile(const std::string& path) {
    auto* resources = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
    return resources ? resources->find(path, {".png", ""}) : std::nullopt;
}

// Headless, nothing draws a sprite unless a screenshot is asked for, and the screenshot reads
// what it draws from the file: a sprite needs only its size.
bool sizeOnly() { return engine::App::current() && engine::App::get().config().headless; }

std::shared_ptr<const engine::Image> decodePng(const std::string& file, bool headerOnly) {
    auto decoded = headerOnly ? engine::loadPngHeader(file) : engine::loadPng(file);
    return decoded ? std::make_shared<const engine::Image>(std::move(*decoded)) : nullptr;
}

void warnMissing(const std::string& path) { engine::Log::warning("SpriteLibrary: no picture " + path); }

}  // namespace

void SpriteLibrary::preload(const std::vector<std::string>& paths) {
    struct Job {
        std::string path;
        std::optional<std::string> file;
        std::shared_ptr<const engine::Image> image;
    };
    std::vector<Job> jobs;
    for (const std::string& p : paths) {
        if (p.empty() || images_.count(p)) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == p; })) continue;
        jobs.push_back({p, findFile(p), nullptr});
    }
    // Each job is one file and one result slot: what comes out does not depend on the threads.
    const bool headerOnly = sizeOnly();
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            if (jobs[i].file) jobs[i].image = decodePng(*jobs[i].file, headerOnly);
    };
    // Headers are a few hundred bytes each: not worth a thread.
    const size_t threads = headerOnly ? 1
                                      : std::min<size_t>(jobs.size(),
                                                         std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Logged and stored on this thread, in the order asked.
    for (Job& j : jobs) {
        if (!j.file) warnMissing(j.path);
        images_[j.path] = std::move(j.image);
    }
}

std::shared_ptr<engine::Sprite> SpriteLibrary::get(const std::string& path, float pixelsPerUnit,
                                                    engine::Vector2 pivot) {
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
        if (auto file = findFile(path))
            image = decodePng(*file, sizeOnly());
        else
            warnMissing(path);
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
