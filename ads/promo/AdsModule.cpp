/*
 * Fills a promotional panel from local lists or from one entry of a JSON list. show() advances an
 * index kept in the preferences and uses it to pick the local picture and link. loadAds() picks an
 * entry, checks it, sets the labels and obtains the picture from disk or by download;
 * pictureStep() then loads the sprite and calls show(). cacheAds() and getListAds() write and read
 * the list under the same preference key.
 */
#include "ads/promo/AdsModule.h"

#include <cctype>
#include <climits>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/Platform.h"
#include "engine/text/Unicode.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/base/CollectionUtils.h"
#include "state/files/ImageDownloader.h"

using engine::Json;
using engine::Log;

namespace {
constexpr const char* kIndexKey = "AdModule_indexLocalAds";
constexpr const char* kListKey = "list_ads";

bool isWebLink(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

// A text member, "" when missing, null or not a text.
std::string textOf(const Json& entry, const char* key) { return engine::json::getString(entry, key, ""); }
}  // namespace

bool AdsModule::isSafeImageId(const std::string& id) {
    if (id.empty()) return false;
    // The id becomes part of a file name, so dots and slashes, which could point to another
    // folder, are refused. The unsigned type matters because std::isalnum is undefined for
    // negative values.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

void AdsModule::show() {
    // Also protects the picks below, which take a remainder by the list sizes.
    if (listLocalAds.empty() || listLocalUrl.empty()) return;
    if (listLocalAds.size() != listLocalUrl.size()) Log::error("ERROR LIST IMAGE AND URL COUNT. SHould be equal");
    if (container) container->setActive(true);
    auto& prefs = engine::Prefs::current();
    // The stored count may stand at the top of int (a long life, or an edited store): it wraps.
    const int stored = prefs.getInt(kIndexKey, 0);
    // Adding 1 to INT_MAX would be signed overflow, so the count restarts at 0.
    indexLocalAds = stored == INT_MAX ? 0 : stored + 1;
    prefs.setInt(kIndexKey, indexLocalAds);
    // The stored index may be anything; keep the picks in range.
    auto pick = [](int index, size_t n) { return static_cast<size_t>(((index % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n)); };
    // With three pictures, index 4 picks 1 and index -1 picks 2, since (-1 + 3) % 3 is 2. Each
    // list is wrapped by its own size, so unequal lengths still stay in range.
    if (imgAds) imgAds->sprite = listLocalAds[pick(indexLocalAds, listLocalAds.size())];
    url = listLocalUrl[pick(indexLocalAds, listLocalUrl.size())];
    if (!gButtonClose) return;
    if (!gameObject()->activeInHierarchy()) {
        // On an inactive object the button appears at once instead of depending on a delayed call.
        gButtonClose->setActive(true);
        return;
    }
    gButtonClose->setActive(false);
    // The delayed call holds the button by Ref and tests it, as it may be gone two seconds later.
    engine::Ref<engine::GameObject> button = gButtonClose;
    invoke("showClose", kCloseButtonDelay, [button] {
        if (button) button->setActive(true);
    });
}

void AdsModule::hide() {
    if (container) container->setActive(false);
}

void AdsModule::onClickDownload() {
    hide();
    if (isWebLink(url)) engine::Platform::current().openUrl(url);
    else Log::warning("AdsModule: not a web link; nothing opened");
}

bool AdsModule::loadAds(const Json* list) {
    Json stored;
    if (!list) {
        stored = getListAdsNotClicked();
        // stored is declared outside this block because list points to it for the rest of the
        // method.
        list = &stored;
    }
    size_t count = list->is_array() ? list->size() : 0;
    Log::info("List ads size " + std::to_string(count));
    if (count == 0) return false;
    // As the panel always picked: the last entry only when it is the only one.
    size_t index = 0;
    if (count > 1) index = CollectionUtils::uniformIndex(engine::App::get().random(), count - 1);
    const Json& entry = (*list)[index];
    if (!entry.is_object()) return false;

    std::string imageId = textOf(entry, "image_id");
    // Checked before any field changes, so a refused entry leaves the panel as it was.
    if (!isSafeImageId(imageId)) {
        Log::warning("AdsModule: refused an image_id that is not a plain name");
        return false;
    }
    std::string entryUrl = textOf(entry, "url");
    ads_id = engine::json::getInt(entry, "id", 0);
    std::string imgUrl = textOf(entry, "img_url");
    std::string file = imageId + ".png";
    // Texts from the backend, cut to what the panel's labels show.
    if (nameAds) nameAds->text = engine::unicode::clip(textOf(entry, "name"), kMaxName);
    if (desAds) desAds->text = engine::unicode::clip(textOf(entry, "description"), kMaxDescription);

    if (ImageDownloader::isFileExist(file)) {
        if (isActiveAndEnabled()) startRoutine(pictureStep(file));
    } else {
        Log::info("downLoadUrl :: " + imgUrl);
        // The download may end after the panel was destroyed or disabled, so the callback tests
        // both before starting a routine.
        engine::Ref<AdsModule> self(this);
        ImageDownloader::download(imgUrl, file, "image", [self, file](bool) {
            if (AdsModule* panel = self.get(); panel && panel->isActiveAndEnabled()) panel->startRoutine(panel->pictureStep(file));
        }, false);
    }
    url = entryUrl;
    return true;
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine AdsModule::pictureStep(std::string file) {
    co_await engine::NextFrame{};
    if (auto sprite = ImageDownloader::loadSprite(file)) {
        if (imgAds) imgAds->sprite = sprite;
        show();
    } else {
        Log::info("imgSprite is null");
    }
}

void AdsModule::cacheAds(const Json& list) {
    engine::Prefs::current().setString(kListKey, engine::json::dump(list));
    engine::Prefs::current().save();
}

Json AdsModule::getListAds() {
    std::string text = engine::Prefs::current().getString(kListKey, "");
    if (text.empty()) return Json::array();
    // Text that does not parse, or parses to something other than an array, yields an empty list,
    // so callers can rely on an array.
    auto parsed = engine::json::parse(text, "list_ads");
    return parsed && parsed->is_array() ? *parsed : Json::array();
}

Json AdsModule::getListAdsNotClicked() {
    // Which promotions count as clicked was never decided, so none is kept.
    return Json::array();
}
