#include "engine/gfx/PictureCache.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/gfx/Renderer.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace engine {

PictureCache* PictureCache::current() {
    App* app = App::current();
    if (!app) return nullptr;
    if (auto* c = app->service<PictureCache>()) return c;
    auto c = std::make_shared<PictureCache>();
    app->setService(c);
    return c.get();
}

namespace {

std::optional<std::string> findFile(const std::string& path) {
    auto* resources = App::current() ? App::get().service<Resources>() : nullptr;
    return resources ? resources->find(path, {".png", ""}) : std::nullopt;
}

// Headless, nothing draws a sprite unless a screenshot is asked for, and the screenshot reads
// what it draws from the file: a sprite needs only its size.
bool sizeOnly() { return App::current() && App::get().config().headless; }

TextureUploads* uploads() {
    return App::current() ? App::get().service<TextureUploads>() : nullptr;
}

void warnMissing(const std::string& path) { Log::warning("PictureCache: no picture " + path); }

// Two independent 64-bit hashes of the file's bytes and its length: frames copied under other
// names share one picture, and so one texture.
PictureCache::ContentKey contentKey(std::string_view bytes) {
    uint64_t fnv = 1469598103934665603ull;
    for (unsigned char c : bytes) fnv = (fnv ^ c) * 1099511628211ull;
    return {std::hash<std::string_view>{}(bytes), fnv, bytes.size()};
}

std::shared_ptr<const Image> decodeBytes(const std::string& bytes, const std::string& file) {
    auto decoded = decodePng(bytes, file.c_str());
    if (!decoded) return nullptr;
    decoded->file = file;
    return std::make_shared<const Image>(std::move(*decoded));
}

}  // namespace

std::shared_ptr<const Image> PictureCache::load(const std::string& file) {
    if (sizeOnly()) {
        auto decoded = loadPngHeader(file);
        return decoded ? std::make_shared<const Image>(std::move(*decoded)) : nullptr;
    }
    std::string why;
    auto bytes = files::readText(file, 64u << 20, &why);
    if (!bytes) {
        Log::warning("loadPng: cannot read " + file + (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    const ContentKey key = contentKey(*bytes);
    if (auto it = byContent_.find(key); it != byContent_.end())
        if (auto image = it->second.lock()) return image;
    auto image = decodeBytes(*bytes, file);
    if (image) byContent_[key] = image;
    if (image)
        if (TextureUploads* u = uploads(); u && u->upload) u->upload(image);
    return image;
}

void PictureCache::preload(const std::vector<std::string>& paths) {
    struct Job {
        std::string path;
        std::optional<std::string> file;
        std::shared_ptr<const Image> image;
        std::optional<ContentKey> key;
        int sameAs = -1;  // an earlier job, or a picture already held, with the same bytes
        std::atomic<bool> done{false};
    };
    std::vector<std::unique_ptr<Job>> jobs;
    std::set<std::string_view> asked;
    for (const std::string& p : paths) {
        if (p.empty() || pictures_.count(p) || !asked.insert(p).second) continue;
        auto job = std::make_unique<Job>();
        job->path = p;
        job->file = findFile(p);
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    const bool headerOnly = sizeOnly();
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Runs `each` over the jobs on a few threads; each job is one file and one result slot, so
    // what comes out does not depend on the threads.
    const auto inParallel = [&](size_t threads, const std::function<void(size_t)>& each) {
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i; (i = next.fetch_add(1)) < jobs.size();) each(i);
        };
        std::vector<std::thread> pool;
        for (size_t t = 1; t < std::min(threads, jobs.size()); ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
    };

    if (headerOnly) {
        // Headers are a few hundred bytes each: not worth a thread.
        for (auto& j : jobs)
            if (j->file)
                if (auto decoded = loadPngHeader(*j->file))
                    j->image = std::make_shared<const Image>(std::move(*decoded));
    } else {
        // First the bytes of every file (compressed, quick), so a frame stored twice is decoded once.
        inParallel(cores, [&](size_t i) {
            Job& j = *jobs[i];
            if (!j.file) return;
            std::string why;
            if (auto bytes = files::readText(*j.file, 64u << 20, &why))
                j.key = contentKey(*bytes);
            else
                Log::warning("loadPng: cannot read " + *j.file + (why.empty() ? "" : ": " + why));
        });
        std::map<ContentKey, int> first;
        for (size_t i = 0; i < jobs.size(); ++i) {
            Job& j = *jobs[i];
            if (!j.key) continue;
            if (auto it = byContent_.find(*j.key); it != byContent_.end()) j.image = it->second.lock();
            if (j.image) continue;
            auto [it, fresh] = first.emplace(*j.key, static_cast<int>(i));
            if (!fresh) j.sameAs = it->second;
        }
        // Then the unique pictures decoded on workers while this thread hands each one, in order,
        // to the window as a texture: with an upload at hand only a few decoded pictures are held.
        TextureUploads* u = uploads();
        const bool upload = u && u->upload;
        const size_t ahead = upload ? 2 * cores : jobs.size();
        std::atomic<size_t> handed{0};
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
                Job& j = *jobs[i];
                for (size_t h = handed.load(); i >= h + ahead; h = handed.load()) handed.wait(h);
                if (j.key && !j.image && j.sameAs < 0) {
                    std::string why;
                    if (auto bytes = files::readText(*j.file, 64u << 20, &why)) {
                        // A file changed between the two reads is decoded as it is now, shared with none.
                        if (contentKey(*bytes) != *j.key) j.key.reset();
                        j.image = decodeBytes(*bytes, *j.file);
                    }
                }
                j.done.store(true);
                j.done.notify_all();
            }
        };
        const size_t threads = std::min(cores, jobs.size());
        std::vector<std::thread> pool;
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        for (size_t i = 0; i < jobs.size(); ++i) {
            Job& j = *jobs[i];
            j.done.wait(false);
            if (j.sameAs >= 0) j.image = jobs[static_cast<size_t>(j.sameAs)]->image;
            else if (j.image && upload) u->upload(j.image);
            handed.store(i + 1);
            handed.notify_all();
        }
        for (std::thread& t : pool) t.join();
    }
    // Logged and stored on this thread, in the order asked.
    for (auto& j : jobs) {
        if (!j->file) warnMissing(j->path);
        if (j->image && j->key) byContent_.emplace(*j->key, j->image);
        pictures_[j->path] = std::move(j->image);
    }
}

std::shared_ptr<const Image> PictureCache::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::shared_ptr<const Image> image;
    if (auto file = findFile(path))
        image = load(*file);
    else
        warnMissing(path);
    pictures_[path] = image;  // a missing picture is looked for once
    return image;
}

std::shared_ptr<Sprite> PictureCache::sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (auto image = picture(path)) {
        sprite = Sprite::fromImage(std::move(image));
        if (sprite) sprite->name = path;
    }
    sprites_[path] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> PictureCache::screenSprite(const std::string& path, Decode decode) {
    std::weak_ptr<Sprite>& held = shown_[static_cast<size_t>(decode)][path];
    if (auto hit = held.lock()) return hit;
    auto file = findFile(path);
    if (!file) return nullptr;
    // loadPng logs why it cannot give a picture.
    auto png = decode == Decode::Now ? loadPng(*file) : loadPngHeader(*file);
    if (!png) {
        if (decode == Decode::WhenDrawn) Log::warning("PictureCache: cannot read the picture " + *file);
        return nullptr;
    }
    auto sprite = Sprite::fromImage(std::make_shared<const Image>(std::move(*png)));
    held = sprite;
    return sprite;
}

}  // namespace engine
