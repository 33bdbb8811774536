/*
 * Writes shares into an outbox folder and plays out the storage permission's scripted answers.
 * Share builds the intent, resolves the outbox through Paths, picks a free name and writes picture
 * and text under it; the intent is added to sent on each way out, so sent also records shares that
 * wrote nothing. StoragePermission posts its answers to the App's main queue, polling the clock
 * when a grant is due later.
 */
#include "engine/services/ShareSheet.h"

#include <cstdio>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

// The first free share-NNNN number in the outbox.
std::string nextName(const std::string& outbox) {
    // A number is free when neither its .txt nor its .png exists, so a text-only share-0001 pushes
    // the next share to share-0002 and a pair never mixes two shares. Past 9999 the name simply
    // grows to five digits.
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "share-%04d", n);
        if (!files::exists(outbox + "/" + name + ".txt") && !files::exists(outbox + "/" + name + ".png")) return name;
    }
    // Reached when all 99999 numbers are taken; this name is returned without an existence check.
    return "share-overflow";
}

}  // namespace

ShareIntent ShareSheet::Share(const std::string& text, const std::string& extraText, const std::string& imagePath) {
    ShareIntent intent;
    intent.type = imagePath.empty() ? "text/plain" : "image/png";
    // "Hi" with extra "there" becomes "Hi", a tab, "there"; an empty extra adds no trailing tab.
    intent.text = extraText.empty() ? text : text + "\t" + extraText;
    intent.stream = imagePath;

    App* app = App::current();
    Paths* paths = app ? app->service<Paths>() : nullptr;
    if (!paths) {
        Log::warning("share: no data folder; nothing written to the outbox");
        sent.push_back(intent);
        return intent;
    }
    // Through the data folder's path check: an outbox that is a link out of the folder is refused.
    const std::optional<std::string> resolved = paths->resolve("outbox");
    if (!resolved) {
        Log::warning("share: the outbox is not a folder inside the data folder; nothing written");
        sent.push_back(intent);
        return intent;
    }
    const std::string& outbox = *resolved;
    const std::string name = nextName(outbox);
    // A picture that fails to read or write does not stop the text below; outboxImage just stays
    // empty.
    if (!imagePath.empty()) {
        auto bytes = files::readText(imagePath);
        if (!bytes) {
            Log::warning("share: the picture cannot be read; sharing the text alone");
        } else if (files::writeAtomic(outbox + "/" + name + ".png", *bytes)) {
            intent.outboxImage = outbox + "/" + name + ".png";
        }
    }
    if (files::writeAtomic(outbox + "/" + name + ".txt", intent.text)) intent.outboxText = outbox + "/" + name + ".txt";
    Log::info("share: " + intent.type + " to the outbox as " + name);
    sent.push_back(intent);
    return intent;
}

ShareSheet& ShareSheet::current() {
    if (App* app = App::current()) {
        if (auto* s = app->service<ShareSheet>()) return *s;
        auto s = std::make_shared<ShareSheet>();
        app->setService(s);
        return *s;
    }
    static ShareSheet fallback;
    return fallback;
}

void StoragePermission::request(std::function<void(bool)> done) {
    ++requests;
    App* app = App::current();
    if (!app) {
        // With no App there is no queue to post to, so the current state is answered inside the
        // call.
        if (done) done(has());
        return;
    }
    if (mode == Mode::Held) {
        app->mainQueue()->post([done] {
            if (done) done(true);
        });
        return;
    }
    if (mode == Mode::RefuseOnRequest) {
        app->mainQueue()->post([done] {
            if (done) done(false);
        });
        return;
    }
    // The answer comes from the App's own loop; a gone App drops it.
    double at = app->time().realtimeSinceStartup + (mode == Mode::GrantLate ? lateSeconds : 0);
    // With GrantLate and lateSeconds 1.0, a request at 12.5 s is granted on the first poll at or
    // after 13.5 s; GrantOnRequest is due at once. The closure knows itself weakly to avoid a
    // cycle, and the queued post keeps it alive.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = poll;
    *poll = [this, app, at, weak, done] {
        if (app->time().realtimeSinceStartup >= at) {
            // Set before the callback, so has() is already true when done runs.
            granted_ = true;
            if (done) done(true);
        } else if (auto again = weak.lock()) {
            app->mainQueue()->post([again] { (*again)(); });
        }
    };
    app->mainQueue()->post([poll] { (*poll)(); });
}

StoragePermission& StoragePermission::current() {
    if (App* app = App::current()) {
        if (auto* s = app->service<StoragePermission>()) return *s;
        auto s = std::make_shared<StoragePermission>();
        app->setService(s);
        return *s;
    }
    static StoragePermission fallback;
    return fallback;
}

}  // namespace engine
