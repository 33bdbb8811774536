/*
 * Fills a promotional slot in two stages. start() sends at most one request per run, and the reply
 * lands in a static list shared by the slots; update() polls for that list, then looks up this
 * slot's entry once. SetData() applies the entry, with the picture following later from a
 * download, and OnClick() opens the stored link.
 */
#include "ads/promo/BannerAds.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "engine/text/Unicode.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/fit/TextFit.h"
#include "state/backend/GSHelper.h"
#include "state/config/GameConfig.h"
#include "state/files/ImageDownloader.h"

namespace {
bool isWebLink(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

void BannerAds::start() {
    if (!isLoadFromServer || GameConfig::isShowPromoBanners <= 0) return;
    gameId = std::string(GameConfig::kApplicationId) + ".Android";
    if (!isRequested) {
        // The list is the run's, not this slot's: it is kept even when this slot is gone.
        GSHelper::Instance()->RQGetAdsData(gameId, id, [](std::optional<BannerDataList> reply) {
            if (reply && reply->hasList) bannerDataList = reply->list;
        });
    }
    isRequested = true;
}

void BannerAds::update() {
    if (isDataSet || !bannerDataList) return;
    // Latched before the search, so a slot whose entry is missing does not search again on later
    // frames.
    isDataSet = true;
    if (bannerDataList->empty()) return;
    for (const BannerData& entry : *bannerDataList) {
        if (entry.gameId == gameId && entry.adsId == id) {
            if (gShow) gShow->setActive(true);
            SetData(entry);
            return;
        }
    }
    // Reached only when a non-empty list has no entry for this slot; an empty list returned
    // earlier and left gShow untouched.
    if (gShow) gShow->setActive(false);
}

void BannerAds::SetData(const BannerData& entry) {
    url = entry.url;
    if (!entry.imageUrl.empty()) {
        if (!engine::Paths::isSafeFileName(id)) {
            engine::Log::warning("BannerAds: the slot id is not a file name; no picture");
        } else {
            // The download may end after the slot is gone, so the callback holds a Ref and tests
            // it before use.
            engine::Ref<BannerAds> self(this);
            ImageDownloader::downloadPicture(entry.imageUrl, id, [self](std::shared_ptr<const engine::Image> picture) {
                BannerAds* slot = self.get();
                if (!picture || !slot || !slot->image) return;
                slot->image->sprite = engine::Sprite::fromImage(std::move(picture), {0.5f, 0.5f});
                slot->image->color = engine::Color::white();
            });
        }
    }
    // The caption comes from the backend: no longer than the slot's line can show.
    if (text) {
        text->text = engine::unicode::clip(entry.text, kMaxCaption);
        textfit::fit(*text);
    }
    if (engine::ui::Button* b = button.get()) b->interactable = isWebLink(url);
}

void BannerAds::OnClick() {
    if (url.empty() || !isWebLink(url)) {
        engine::Log::warning("BannerAds: not a web link; nothing opened");
        return;
    }
    engine::Platform::current().openUrl(url);
    engine::Analytics::current().designEvent("BannerAds:Click-" + id);
}
