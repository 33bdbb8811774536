#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/GameObject.h"
#include "engine/core/world/Object.h"
#include "state/backend/BannerData.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// A promotional slot filled from the backend: the first slot of the run fetches the banner
// list, and each slot shows the entry matching its game id and slot id (picture, caption, link).
// A tap opens the link, only when it is a web link, and logs "BannerAds:Click-" + id; a slot
// without such a link (the scene's placeholder, no backend) takes no taps and logs nothing. A
// failed or empty reply leaves the slots as the scene made them. The caption is fitted to its
// box; the picture keeps its proportions.
class BannerAds : public engine::Component {
public:
    engine::Ref<engine::GameObject> gShow;
    std::string id;
    std::string url;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;
    // The slot's button: it takes taps only while the slot holds a web link.
    engine::Ref<engine::ui::Button> button;
    bool isLoadFromServer = true;
    // Code points of the backend's caption kept: two lines of the slot's label.
    static constexpr size_t kMaxCaption = 120;

    // Shared by every slot of the run; unset until a reply with a list arrives.
    static inline std::optional<std::vector<BannerData>> bannerDataList;
    static inline bool isRequested = false;

    bool isDataSet = false;
    std::string gameId;

    void SetData(const BannerData& entry);
    void OnClick();

    // Tests: a fresh run.
    static void resetRun() {
        bannerDataList.reset();
        isRequested = false;
    }

protected:
    void start() override;
    void update() override;
};
