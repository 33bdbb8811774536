#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gfx/Image.h"

namespace engine::ui {
class RawImage;
}

// Where a download stands; the download functions hand it back at once and fill it in later.
struct DownloadRequest {
    std::string url;
    std::string target;  // absolute path, "" when the path was refused
    bool done = false;
    bool ok = false;
    long status = 0;
    std::string error;
    std::shared_ptr<const engine::Image> picture;  // type "image": the stored picture, decoded once
};

// Files of the persistent data folder and plain web downloads into it. Every path is relative to
// the data folder and must stay inside it; a path that would leave it is refused with a log line.
class ImageDownloader {
public:
    using DoneCallback = std::function<void(bool)>;
    using ImageCallback = std::function<void(std::shared_ptr<const engine::Image>)>;

    // Absolute path inside the data folder; none (logged) when refused or no data folder is set up.
    static std::optional<std::string> resolve(const std::string& path);

    static bool isFileExist(const std::string& path);
    // The whole file, or "" (logged) when it cannot be read.
    static std::string loadText(const std::string& path);
    // Replaces the file atomically, creating folders; false when it could not be written.
    static bool writeText(const std::string& path, const std::string& text);
    // A sprite over the whole picture with its pivot at the centre; null when unreadable.
    static std::shared_ptr<engine::Sprite> loadSprite(const std::string& path);
    // Decodes the picture into `target`; false when the file is empty, unreadable, no picture or
    // larger than engine::kMaxOutsidePictureSide on a side.
    static bool loadImage(std::shared_ptr<const engine::Image>& target, const std::string& path);
    // The same, shown on the raw image; the raw image is left as it was on failure.
    static bool loadImage(engine::ui::RawImage& rawImage, const std::string& path);

    // Downloads run as routines on the temporary routine runner and end with their request.
    // type "image" stores the picture re-encoded as PNG (decoded and encoded on a thread of its
    // own, never on the main one), "json" the bytes as they came. The
    // callback always runs once, later on the main thread: true once the file is written, false
    // on any failure (bad URL or path, HTTP error, undecodable picture, unknown type, write error).
    static std::shared_ptr<DownloadRequest> download(const std::string& url, const std::string& path,
                                                     const std::string& type, DoneCallback callback,
                                                     bool flag = false);
    // A type "image" download whose callback gets the stored picture (null on any failure), so
    // the slot shows it without decoding the file again.
    static std::shared_ptr<DownloadRequest> downloadPicture(const std::string& url, const std::string& path,
                                                            ImageCallback callback);
    // The same without a callback; a file already at the target is kept.
    static std::shared_ptr<DownloadRequest> download(const std::string& url, const std::string& path,
                                                     const std::string& type);
    // The picture at the URL, on the temporary routine runner. A failure is logged as an error
    // and the callback is not called.
    static void LoadImgFromURL(const std::string& url, ImageCallback callback);

private:
    static std::shared_ptr<DownloadRequest> start(const std::string& url, const std::string& path,
                                                  const std::string& type, DoneCallback callback,
                                                  bool keepExisting);
    static engine::Routine DownloadRoutine(std::shared_ptr<DownloadRequest> request, std::string type,
                                           DoneCallback callback, bool keepExisting);
    static engine::Routine LoadImgRoutine(std::string url, ImageCallback callback);
};
