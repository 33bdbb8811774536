/*
 * Builds the settings of two ad networks in layers: the defaults, the JSON root, the "primary" and
 * "video" objects, and last the fill override. The read helpers change their output argument only
 * on a good value, so a missing or bad key keeps what the earlier layer left. load() runs the
 * whole chain, while fromJson() covers the JSON layers alone. The override sits in one
 * process-wide slot that load() reads, so it must be set before the load it should affect.
 */
#include "engine/services/AdSettings.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

// Built on the first call, so code running during static initialization can already use it. Empty
// means no override.
std::optional<AdFill>& overrideSlot() {
    static std::optional<AdFill> fill;
    return fill;
}

void readFill(const JsonDoc& obj, const char* key, AdFill& out, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    // A value that is not a string becomes none here, so it ends in the same warning as an unknown
    // word.
    std::optional<AdFill> f = it->is_string() ? AdSettings::parseFill(it->get<std::string>()) : std::nullopt;
    if (f) out = *f;
    else Log::warning(where + ": \"" + key + "\" must be fill, nofill or fail; keeping " + AdSettings::fillName(out));
}

void readSeconds(const JsonDoc& obj, const char* key, double& out, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    // A day is far beyond any ad; larger values are typos.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 && it->get<double>() <= 86400)
        out = it->get<double>();
    else Log::warning(where + ": \"" + key + "\" must be a number of seconds from 0 to 86400");
}

void readId(const JsonDoc& obj, const char* key, std::string& out, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string() && !it->get<std::string>().empty()) out = it->get<std::string>();
    else Log::warning(where + ": \"" + key + "\" must be a non-empty text");
}

void readNetwork(const JsonDoc& obj, AdNetworkSettings& n, const std::string& where) {
    readFill(obj, "fill", n.fill, where);
    // Reads after "fill", because fillFor(true) falls back to it. Once the key is present the
    // rewarded fill is fixed, even when its text is bad: "fill": "nofill" with an unknown
    // "rewardedFill" stores NoFill.
    if (obj.contains("rewardedFill")) {
        AdFill f = n.fillFor(true);
        readFill(obj, "rewardedFill", f, where);
        n.rewardedFill = f;
    }
    readSeconds(obj, "loadDelay", n.loadDelay, where);
    n.failShow = json::getBool(obj, "failShow", n.failShow);
}

}  // namespace

std::optional<AdFill> AdSettings::parseFill(std::string_view text) {
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "fail") return AdFill::Fail;
    return std::nullopt;
}

const char* AdSettings::fillName(AdFill fill) {
    switch (fill) {
        case AdFill::Fill: return "fill";
        case AdFill::NoFill: return "nofill";
        case AdFill::Fail: return "fail";
    }
    // Reached for a value outside the enumerators. Callers append the result to a string, so it
    // must not be null.
    return "fill";
}

void AdSettings::applyFill(AdFill fill) {
    primary.fill = fill;
    video.fill = fill;
    // A rewarded fill left in place would win in fillFor(true) and hide the new fill.
    primary.rewardedFill.reset();
    video.rewardedFill.reset();
}

AdSettings AdSettings::fromJson(std::string_view text, const char* what) {
    AdSettings s;
    std::optional<JsonDoc> parsed = json::parseDoc(text, what);
    if (!parsed) return s;
    if (!parsed->is_object()) {
        Log::warning(std::string(what) + ": not a JSON object; using the defaults");
        return s;
    }
    const JsonDoc& root = *parsed;
    const std::string where = what;
    AdNetworkSettings shared;
    readNetwork(root, shared, where);
    // Copied before the sections are read, so they start from the root values. With a root
    // loadDelay of 2 and a video loadDelay of 1, primary keeps 2 and video gets 1. A root
    // "rewardedFill" likewise outlasts a section's own "fill".
    s.primary = shared;
    s.video = shared;
    readSeconds(root, "countdown", s.countdown, where);
    readSeconds(root, "autoClose", s.autoClose, where);
    s.closedEarly = json::getBool(root, "closedEarly", s.closedEarly);
    if (const JsonDoc* p = json::get(root, "primary")) {
        readNetwork(*p, s.primary, where + " primary");
        readId(*p, "appId", s.primaryAppId, where);
        readId(*p, "bannerUnitId", s.bannerUnitId, where);
        readId(*p, "interstitialUnitId", s.interstitialUnitId, where);
        readId(*p, "rewardedUnitId", s.rewardedUnitId, where);
        if (auto it = p->find("bannerHeightRatio"); it != p->end()) {
            // A non-number becomes 0 and fails the range test below. 0.25 is accepted; 0.3 is
            // refused and the ratio stays as it was.
            const double r = it->is_number() ? it->get<double>() : 0;
            if (r > 0 && r <= kMaxBannerHeightRatio) s.bannerHeightRatio = r;
            else Log::warning(where + ": \"bannerHeightRatio\" must lie above 0 and at most 0.25");
        }
    }
    if (const JsonDoc* v = json::get(root, "video")) {
        readNetwork(*v, s.video, where + " video");
        readId(*v, "gameId", s.videoGameId, where);
    }
    return s;
}

AdSettings AdSettings::load() {
    AdSettings s;
    if (App* app = App::current())
        if (Paths* paths = app->service<Paths>())
            if (auto file = paths->resolve("ads.json"); file && files::exists(*file)) {
                if (auto text = files::readText(*file, 1u << 20)) s = fromJson(*text, "ads.json");
            }
    // Runs with or without an App or a file, and last, so the override beats the file's fills.
    if (auto f = fillOverride()) s.applyFill(*f);
    return s;
}

void AdSettings::setFillOverride(std::optional<AdFill> fill) { overrideSlot() = fill; }
std::optional<AdFill> AdSettings::fillOverride() { return overrideSlot(); }

}  // namespace engine
