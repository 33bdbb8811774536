/*
 * Downloads files into the application's data folder and reads them back as text, pictures or
 * sprites. Every relative path goes through resolve, which may refuse it, and each reader or
 * writer turns a refusal into its own failure value. Both download overloads meet in start, which
 * checks the target and URL, fetches, converts the body by type, writes it and reports through one
 * completion. LoadImgFromURL takes a shorter path that decodes the response in memory and stores
 * nothing.
 */
#include "state/ImageDownloader.h"

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"

namespace {

bool isWebUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Completions never run inside the call that started them.
void later(std::function<void()> fn) {
    // Without a running App nothing is posted, and fn is dropped.
    if (auto* app = engine::App::current()) app->mainQueue()->post(std::move(fn));
}

// A transport error's own text wins; a reply that merely has a bad status gives, for example,
// "HTTP status 404".
std::string failureText(const engine::HttpResponse& r) {
    if (!r.error.empty()) return r.error;
    return "HTTP status " + std::to_string(r.status);
}

// The bytes to store for a download type; none (logged) when they cannot be stored.
std::optional<std::string> payloadFor(const std::string& type, const std::string& body) {
    // Stored byte for byte without parsing, so malformed JSON is written as it came.
    if (type == "json") return body;
    if (type == "image") {
        // Decoding and encoding again means the stored file is a PNG that loadImage can read, and
        // a text page delivered in place of a picture is rejected before it reaches the disk.
        auto image = engine::decodePng(body, "downloaded picture");
        if (!image) return std::nullopt;
        auto png = engine::encodePng(*image);
        if (!png) engine::Log::error("could not encode the downloaded picture");
        return png;
    }
    engine::Log::error("unknown download type: " + type);
    return std::nullopt;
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

// An empty result can mean a refused path, an unreadable file or a file that is really empty; use
// isFileExist to tell a missing file apart.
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
    auto image = engine::decodePng(*bytes, full->c_str());
    if (!image || image->empty()) return false;
    // Assigned as the last step, so on every failure above the caller keeps the picture it had.
    target = std::make_shared<const engine::Image>(std::move(*image));
    return true;
}

std::shared_ptr<engine::Sprite> ImageDownloader::loadSprite(const std::string& path) {
    std::shared_ptr<const engine::Image> image;
    if (!loadImage(image, path)) return nullptr;
    return engine::Sprite::fromImage(image, {0.5f, 0.5f});
}

// This overload replaces a file already at the path, since it passes keepExisting as false. The
// last parameter is ignored.
std::shared_ptr<DownloadRequest> ImageDownloader::download(const std::string& url, const std::string& path,
                                                           const std::string& type, DoneCallback callback,
                                                           bool /*flag*/) {
    engine::Log::info("Downloading...");
    engine::Log::info("URL :: " + url);
    return start(url, path, type, std::move(callback), false);
}

// Has no callback, so the caller follows the returned request's done and ok fields. A file already
// at the path is kept.
std::shared_ptr<DownloadRequest> ImageDownloader::download(const std::string& url, const std::string& path,
                                                           const std::string& type) {
    engine::Log::info("Downloading...");
    return start(url, path, type, nullptr, true);
}

std::shared_ptr<DownloadRequest> ImageDownloader::start(const std::string& url, const std::string& path,
                                                        const std::string& type, DoneCallback callback,
                                                        bool keepExisting) {
    // Shared with the completion, so the request stays alive during the transfer even if the
    // caller drops the returned pointer.
    auto request = std::make_shared<DownloadRequest>();
    request->url = url;
    // Single exit for success and failure. The request's fields are filled in before the callback
    // runs, so the callback can already read them.
    auto finish = [request, callback](bool ok, std::string error) {
        request->done = true;
        request->ok = ok;
        request->error = std::move(error);
        if (!ok) engine::Log::error(request->error);
        if (callback) callback(ok);
    };

    auto target = resolve(path);
    if (!isWebUrl(url) || !target) {
        // When both the path and the URL are bad, the path is the reason reported.
        std::string why = !target ? "download target refused: " + path : "only http and https downloads are allowed";
        // Posted instead of called directly, so the caller holds the returned request before its
        // callback fires.
        later([finish, why] { finish(false, why); });
        return request;
    }
    request->target = *target;

    engine::Http::current().get(url, [request, finish, type, keepExisting](const engine::HttpResponse& r) {
        // Recorded before the success check, so a failed request still shows its status.
        request->status = r.status;
        if (!r.ok) return finish(false, failureText(r));
        engine::Log::info("Download 100%, save image to disc ...");
        // Tested when the response arrives, so the transfer has already happened; the body is
        // discarded and the request counts as successful.
        if (keepExisting && engine::files::exists(request->target)) {
            engine::Log::info("File exists :: " + request->target);
            return finish(true, "");
        }
        // The type is first examined here, so an unknown one fails after the download and not at
        // the call.
        auto bytes = payloadFor(type, r.body);
        if (!bytes) return finish(false, "nothing stored for " + request->url);
        if (!engine::files::writeAtomic(request->target, *bytes))
            return finish(false, "could not write " + request->target);
        finish(true, "");
        engine::Log::info("Downloaded finish" + request->target);
    });
    return request;
}

void ImageDownloader::LoadImgFromURL(const std::string& url, ImageCallback callback) {
    // Each failure path ends here, logging the reason and handing the callback a null picture.
    auto fail = [callback](const std::string& why) {
        engine::Log::error(why);
        if (callback) callback(nullptr);
    };
    if (!isWebUrl(url)) {
        later([fail] { fail("only http and https downloads are allowed"); });
        return;
    }
    engine::Http::current().get(url, [fail, callback](const engine::HttpResponse& r) {
        if (!r.ok) return fail(failureText(r));
        auto image = engine::decodePng(r.body, "downloaded picture");
        if (!image || image->empty()) return fail("the download is not a picture");
        if (callback) callback(std::make_shared<const engine::Image>(std::move(*image)));
    });
}
