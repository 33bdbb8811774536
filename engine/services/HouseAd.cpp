/*
 * Picks the next house advertisement from the "HouseAds" resource, taking turns through its list
 * and falling back to the default HouseAd when there is none.
 */
#include "engine/services/HouseAd.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

namespace engine {

HouseAd HouseAd::next() {
    static size_t turn = 0;
    static bool warned = false;
    HouseAd ad;
    if (!App::current() || !App::get().service<Resources>()) return ad;
    Resources& res = Resources::current();
    auto text = res.loadText("HouseAds", {".json"});
    auto doc = text ? json::parse(*text, "the house ads") : std::nullopt;
    if (!doc || !doc->contains("ads") || !(*doc)["ads"].is_array() || (*doc)["ads"].empty()) {
        if (!warned) Log::warning("ads: no house ads (HouseAds.json); showing a plain advertisement");
        warned = true;
        return ad;
    }
    const Json& list = (*doc)["ads"];
    // With three ads the turns 0, 1, 2, 3 pick 0, 1, 2, 0. The turn moves on only once a non-empty
    // list was read.
    const Json& a = list[turn++ % list.size()];
    // Passing the current value as the default keeps it when the key is missing.
    ad.headline = json::getString(a, "headline", ad.headline);
    ad.line = json::getString(a, "line", ad.line);
    ad.action = json::getString(a, "action", ad.action);
    ad.song = json::getString(a, "song");
    const std::string picture = json::getString(a, "picture");
    // An unnamed, missing or unreadable picture leaves ad.picture as it was; the texts are still
    // returned.
    if (!picture.empty())
        if (auto path = res.find(picture, {".png"}))
            if (auto image = loadPng(*path)) ad.picture = Sprite::fromImage(std::make_shared<const Image>(std::move(*image)));
    return ad;
}

}  // namespace engine
