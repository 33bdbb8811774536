#include "scenes/kit/PromoWidgets.h"

#include <string>

#include "ads/promo/AdsModule.h"
#include "ads/promo/BannerAds.h"
#include "ads/share/ShareScript.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/motion/ShowAnimation.h"
#include "framework/sound/ClickSounds.h"
#include "round/hud/effects/ShakeRandom.h"
#include "scenes/kit/MenuKit.h"
#include "state/GameStatic.h"
#include "state/config/GameConfig.h"

using namespace engine;
using namespace menukit;

namespace {

// The row sits on the lifted edge; its buttons are 160 across, the slot between them.
constexpr float kRowHeight = 160;
constexpr float kRowGap = 12;  // above the banner strip
constexpr Vector2 kSlotSize{560, 134};  // the slot art's proportions (500x120)
constexpr Vector2 kButtonSize{160, 160};
constexpr float kButtonX = 430;
constexpr int kLocalPromotions = 3;

// A full-screen rect whose bottom edge the banner area moves; what hangs from its bottom rides
// above the network banner.
GameObject* liftedLayer(GameObject* canvas) { return fullScreen(canvas, "BannerLift"); }

GameObject* bottomRow(GameObject* lift) {
    GameObject* row = child(lift, "PromoRow", {0, kRowHeight}, {0, kRowGap + kRowHeight / 2});
    RectTransform* rt = rectOf(row);
    rt->setAnchors({0, 0}, {1, 0});
    rt->setSizeDelta({0, kRowHeight});
    rt->setAnchoredPosition({0, kRowGap + kRowHeight / 2});
    return row;
}

BannerAds* buildSlot(GameObject* row) {
    GameObject* slot = child(row, "PromoBanner", kSlotSize, {0, 0});
    auto* ads = slot->addComponent<BannerAds>();
    ads->id = PromoWidgets::kSlotId;
    GameObject* shown = child(slot, "Show", kSlotSize, {0, 0});
    ui::Image* picture = shown->addComponent<ui::Image>();
    picture->sprite = art("art/promo/slot");
    picture->color = picture->sprite ? Color::white() : kPanel;
    picture->preserveAspect = true;  // a square promotion picture stays square
    ui::Text* caption = text(shown, "Caption", "", 30, {kSlotSize.x - 40, 44}, {0, -kSlotSize.y / 2 + 26}, kCream);
    ads->gShow = shown;
    ads->image = picture;
    ads->text = caption;
    Ref<BannerAds> ref(ads);
    auto* tap = shown->addComponent<ui::Button>();
    tap->onClick.subscribe([ref] {
        if (ref) ref->OnClick();
    });
    addClickSound(shown);
    tap->interactable = false;  // until the backend gives the slot a link
    ads->button = tap;
    return ads;
}

AdsModule* buildPanel(GameObject* canvas) {
    GameObject* holder = fullScreen(canvas, "AdsModule");
    auto* module = holder->addComponent<AdsModule>();
    Ref<AdsModule> ref(module);

    GameObject* container = fullScreen(holder, "PromoPanel");
    auto* mask = container->addComponent<ui::Image>();
    mask->color = Color(0, 0, 0, 0.6f);  // takes the taps meant for the screen below
    // The menus' panel frame: the title on its ribbon, the close button below the ribbon and
    // beside the picture, never over either.
    GameObject* window = child(container, "Window", {960, 1000}, {0, 40});
    auto* frame = window->addComponent<ui::Image>();
    frame->sprite = art("art/menus/promo/panel");
    frame->color = frame->sprite ? Color::white() : kPanel;
    text(window, "Title", "Trò chơi khác", 46, {520, 80}, {0, 450}, frame->sprite ? kInk : kGold);
    auto* picture = child(window, "Picture", {760, 456}, {0, 40})->addComponent<ui::Image>();
    picture->raycastTarget = false;
    module->imgAds = picture;
    module->nameAds = text(window, "Name", "", 44, {800, 60}, {0, -235}, kCream);
    module->desAds = text(window, "Description", "", 34, {800, 50}, {0, -290}, kCream, false);
    button(window, "BtnDownload", "art/menus/promo/btnDownload", {460, 130}, {0, -395}, "Tải ngay", [ref] {
        if (ref) ref->onClickDownload();
    });
    GameObject* close = button(window, "BtnClosePromo", "art/promo/close", {130, 130}, {385, 340}, "X", [ref] {
        if (ref) ref->hide();
    })->gameObject();
    module->container = container;
    module->gButtonClose = close;
    for (int i = 0; i < kLocalPromotions; ++i) {
        if (auto sprite = art("art/promo/local" + std::to_string(i))) {
            module->listLocalAds.push_back(sprite);
            module->listLocalUrl.push_back(GameConfig::developerPageLink);
        }
    }
    container->setActive(false);
    window->addComponent<ShowAnimation>();  // added hidden: it grows in each time the panel opens
    return module;
}

}  // namespace

void PromoWidgets::build(GameObject* canvas) {
    GameObject* lift = liftedLayer(canvas);
    GameObject* row = bottomRow(lift);
    buildSlot(row);

    GameObject* shareGo = child(row, "ShareScript", {0, 0}, {0, 0});
    Ref<ShareScript> share(shareGo->addComponent<ShareScript>());
    ui::Button* shareButton = button(row, "BtnShare", "art/promo/share", kButtonSize, {kButtonX, 0}, "Chia sẻ", [share] {
        if (share) share->Share();
    });
    shareButton->gameObject()->addComponent<ShakeRandom>();  // now and then it asks to be tapped

    AdsModule* module = buildPanel(canvas);
    // The game state's reference to the panel; the mode screen holds its game state switched off.
    if (GameStatic* state = GameStatic::ins.get()) state->adsPopup = module;
    Ref<AdsModule> moduleRef(module);
    button(row, "BtnMoreGames", "art/promo/more", kButtonSize, {-kButtonX, 0}, "Trò khác", [moduleRef] {
        if (moduleRef) moduleRef->show();
    });

    liftAboveBanner(canvas, {rectOf(lift)});
    // The panel draws above the row and the strip.
    module->transform()->setAsLastSibling();
}
