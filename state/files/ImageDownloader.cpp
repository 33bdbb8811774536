#include "state/files/ImageDownloader.h"

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/ui/graphics/RawImage.h"
#include "framework/timing/Coroutiner.h"

namespace {

bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Completions never run inside the call that started them.
void later(std::function<void()> fn) {
    if (auto* app = engine::App::current()) app->mainQueue()->post(std::move(fn));
}

// One request awaited inside a routine: the reply is kept until the routine reads it.
struct PendingReply {
    std::optional<engine::HttpResponse> response;
};

std::shared_ptr<PendingReply> getReply(const std::string& url) {
    auto pending = std::make_shared<PendingReply>();
    engine::Http::current().get(url, [pending](const engine::HttpResponse& r) { pending->response = r; });
    return pending;
}

std::string failureText(const engine::HttpResponse& r) {
    if (!r.error.empty()) return r.error;
    return "HTTP status " + std::to_string(r.status);
}

// The bytes to store for a download type; none (logged) when they cannot be stored. A picture
// is also handed back decoded in `picture`.
std::optional<std::string> payloadFor(const std::string& type, const std::string& body,
                                      std::shared_ptr<const engine::Image>* picture = nullptr) {
    if (type == "json") return body;
    if (type == "image") {
        auto image = engine::decodePicture(body, "downloaded picture");
        if (!image) return std::nullopt;
        auto png = engine::encodePng(*image);
        if (!png) engine::Log::error("could not encode the downloaded picture");
        else if (picture) *picture = std::make_shared<const engine::Image>(std::move(*image));
        return png;
    }
    engine::Log::error("unknown download type: " + type);
    return std::nullopt;
}

// A picture decoded (and, to be stored, encoded) on a thread of its own, so a large one never
// stalls a frame; the routine waits for `done`. The job owns all it touches, so a run that
// ends first leaves it nothing to trip over.
struct PictureJob {
    std::atomic<bool> done{false};
    std::optional<std::string> stored;  // what to write ("image" downloads)
    std::shared_ptr<const engine::Image> picture;
};

std::shared_ptr<PictureJob> decodeAside(std::string body, bool toStore) {
    auto job = std::make_shared<PictureJob>();
    std::thread([job, body = std::move(body), toStore] {
        if (toStore) {
            job->stored = payloadFor("image", body, &job->picture);
        } else if (auto image = engine::decodePicture(body, "downloaded picture"); image && !image->empty()) {
            job->picture = std::make_shared<const engine::Image>(std::move(*image));
        }
        job->done.store(true, std::memory_order_release);
    }).detach();
    return job;
}

// Ends a request once: its outcome recorded, a failure logged, the caller told.
auto finisher(std::shared_ptr<DownloadRequest> request, ImageDownloader::DoneCallback callback) {
    return [request = std::move(request), callback = std::move(callback)](bool ok, std::string error) {
        request->done = true;
        request->ok = ok;
        request->error = std::move(error);
        if (!ok) engine::Log::error(request->error);
        if (callback) callback(ok);
    };
}

}  // namespace

std::optional<std::string> ImageDownloader::resolve(const std::string& path) {
    auto* app = engine::App::current();
    auto* paths = app ? app->service<engine::Paths>() : nullptr;
    if (!paths) {
        engine::Log::error("no data folder set up for " + path);
        return std::nullopt;
    }
    return paths->resolve(path);  // warns itself when it refuses
}

bool ImageDownloader::isFileExist(const std::string& path) {
    auto full = resolve(path);
    return full && engine::files::exists(*full);
}

std::string ImageDownloader::loadText(const std::string& path) {
    auto full = resolve(path);
    if (!full) return "";
    auto text = engine::files::readText(*full);
    if (!text) {
        engine::Log::info("could not read " + *full);
        return "";
    }
    return *text;
}

bool ImageDownloader::writeText(const std::string& path, const std::string& text) {
    auto full = resolve(path);
    return full && engine::files::writeAtomic(*full, text);
}

bool ImageDownloader::loadImage(std::shared_ptr<const engine::Image>& target, const std::string& path) {
    auto full = resolve(path);
    if (!full) return false;
    auto bytes = engine::files::readText(*full);
    if (!bytes || bytes->empty()) {
        engine::Log::info("no picture at " + *full);
        return false;
    }
    if (!engine::outsidePictureFits(*bytes, *full)) return false;
    auto image = engine::decodePicture(*bytes, full->c_str());
    if (!image || image->empty()) return false;
    target = std::make_shared<const engine::Image>(std::move(*image));
    return true;
}

bool ImageDownloader::loadImage(engine::ui::RawImage& rawImage, const std::string& path) {
    std::shared_ptr<const engine::Image> picture;
    if (!loadImage(picture, path)) return false;
    rawImage.texture = std::move(picture);
    return true;
}

std::shared_ptr<engine::Sprite> ImageDownloader::loadSprite(const std::string& path) {
    std::shared_ptr<const engine::Image> image;
    if (!loadImage(image, path)) return nullptr;
    return engine::Sprite::fromImage(image, {0.5f, 0.5f});
}

std::shared_ptr<DownloadRequest> ImageDownloader::download(const std::string& url, const std::string& path,
                                                           const std::string& type, DoneCallback callback,
                                                           bool /*flag*/) {
    engine::Log::info("Downloading...");
    engine::Log::info("URL :: " + url);
    return start(url, path, type, std::move(callback), false);
}

std::shared_ptr<DownloadRequest> ImageDownloader::downloadPicture(const std::string& url, const std::string& path,
                                                                  ImageCallback callback) {
    // The callback always runs later than this call, so the request is known by then.
    auto known = std::make_shared<std::weak_ptr<DownloadRequest>>();
    auto request = download(url, path, "image", [known, callback = std::move(callback)](bool ok) {
        auto r = known->lock();
        if (callback) callback(ok && r ? r->picture : nullptr);
    });
    *known = request;
    return request;
}

std::shared_ptr<DownloadRequest> ImageDownloader::download(const std::string& url, const std::string& path,
                                                           const std::string& type) {
    engine::Log::info("Downloading...");
    return start(url, path, type, nullptr, true);
}

std::shared_ptr<DownloadRequest> ImageDownloader::start(const std::string& url, const std::string& path,
                                                        const std::string& type, DoneCallback callback,
                                                        bool keepExisting) {
    auto request = std::make_shared<DownloadRequest>();
    request->url = url;
    auto finish = finisher(request, callback);

    auto target = resolve(path);
    if (!isWebUrl(url) || !target) {
        std::string why = !target ? "download target refused: " + path : "only http and https downloads are allowed";
        later([finish, why] { finish(false, why); });
        return request;
    }
    request->target = *target;
    Coroutiner::StartRoutine(DownloadRoutine(request, type, std::move(callback), keepExisting));
    return request;
}

engine::Routine ImageDownloader::DownloadRoutine(std::shared_ptr<DownloadRequest> request, std::string type,
                                                 DoneCallback callback, bool keepExisting) {
    auto finish = finisher(request, callback);
    auto pending = getReply(request->url);
    engine::WaitUntil replied{[pending] { return pending->response.has_value(); }};
    co_await replied;
    const engine::HttpResponse& r = *pending->response;
    request->status = r.status;
    if (!r.ok) {
        finish(false, failureText(r));
        co_return;
    }
    engine::Log::info("Download 100%, save image to disc ...");
    if (keepExisting && engine::files::exists(request->target)) {
        engine::Log::info("File exists :: " + request->target);
        finish(true, "");
        co_return;
    }
    std::optional<std::string> bytes;
    if (type == "image") {
        if (!engine::outsidePictureFits(r.body, request->url)) {
            finish(false, "nothing stored for " + request->url);
            co_return;
        }
        auto job = decodeAside(r.body, true);
        engine::WaitUntil decoded{[job] { return job->done.load(std::memory_order_acquire); }};
        co_await decoded;
        bytes = std::move(job->stored);
        request->picture = std::move(job->picture);
    } else {
        bytes = payloadFor(type, r.body);
    }
    if (!bytes) {
        finish(false, "nothing stored for " + request->url);
        co_return;
    }
    if (!engine::files::writeAtomic(request->target, *bytes)) {
        finish(false, "could not write " + request->target);
        co_return;
    }
    finish(true, "");
    engine::Log::info("Downloaded finish" + request->target);
}

void ImageDownloader::LoadImgFromURL(const std::string& url, ImageCallback callback) {
    if (!isWebUrl(url)) {
        engine::Log::error("only http and https downloads are allowed: " + url);
        return;
    }
    Coroutiner::StartRoutine(LoadImgRoutine(url, std::move(callback)));
}

engine::Routine ImageDownloader::LoadImgRoutine(std::string url, ImageCallback callback) {
    auto pending = getReply(url);
    engine::WaitUntil replied{[pending] { return pending->response.has_value(); }};
    co_await replied;
    const engine::HttpResponse& r = *pending->response;
    if (!r.ok) {
        engine::Log::error(failureText(r));
        co_return;
    }
    if (!engine::outsidePictureFits(r.body, url)) co_return;
    auto job = decodeAside(r.body, false);
    engine::WaitUntil decoded{[job] { return job->done.load(std::memory_order_acquire); }};
    co_await decoded;
    if (!job->picture) {
        engine::Log::error("the download from " + url + " is not a picture");
        co_return;
    }
    if (callback) callback(std::move(job->picture));
}
