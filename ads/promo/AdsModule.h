#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/GameObject.h"
#include "engine/core/world/Object.h"
#include "engine/gfx/Image.h"
#include "engine/io/Json.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A promotional panel cycling through local pictures and links, with an optional remote
// promotion kept in the preferences as JSON. Links open only when they are web links; a remote
// "image_id" names a picture file only when it is letters, digits, "_" or "-".
class AdsModule : public engine::Component {
public:
    static constexpr float kCloseButtonDelay = 2.f;
    // Code points kept of the backend's name (one line) and description (a few lines).
    static constexpr size_t kMaxName = 60;
    static constexpr size_t kMaxDescription = 240;

    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> gButtonClose;
    engine::Ref<engine::ui::Image> imgAds;
    engine::Ref<engine::ui::Text> nameAds;
    engine::Ref<engine::ui::Text> desAds;
    std::string url;
    int ads_id = 0;
    std::vector<std::shared_ptr<engine::Sprite>> listLocalAds;
    std::vector<std::string> listLocalUrl;
    static inline int indexLocalAds = -1;

    void show();
    void hide();
    void onClickDownload();
    // Prepares one remote promotion from the list (the stored not-clicked list when null).
    bool loadAds(const engine::Json* list);
    void cacheAds(const engine::Json& list);
    static engine::Json getListAds();
    static engine::Json getListAdsNotClicked();

    static bool isSafeImageId(const std::string& id);

private:
    engine::Routine pictureStep(std::string file);
};
