/*
 * Simulates an ad network whose handles load after a delay and report through signals. A handle's
 * startLoad takes the outcome from the network's settings and schedules the answer on the network;
 * a filled banner then builds its strip, while a full-screen ad just becomes loaded until show()
 * spends it on an overlay. Pending callbacks hold handles weakly through weakSelf_, which must be
 * set right after construction, and handles check the network's alive token before using their raw
 * pointer to it.
 */
#include "engine/services/PrimaryAdNetwork.h"

#include "engine/services/HouseAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/world/GameObject.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

namespace engine {

namespace {
const char* failureText(AdFill fill) { return fill == AdFill::NoFill ? "No fill" : "Network error"; }
}  // namespace

PrimaryAdNetwork::Ad::Ad(PrimaryAdNetwork& network, std::string unitId)
    : unitId_(std::move(unitId)), network_(&network), networkAlive_(network.aliveToken()) {}

// The raw pointer cannot tell that its network has died; the token expires with the network, so it
// is tested before the pointer is handed out.
PrimaryAdNetwork* PrimaryAdNetwork::Ad::network() const {
    if (networkAlive_.expired()) {
        Log::warning("PrimaryAds: an ad handle outlived its network");
        return nullptr;
    }
    return network_;
}

// The fill is chosen when the load is asked for, so changing the settings during the delay does
// not alter its answer. A handle dropped meanwhile gets no answer. A failed reload also clears an
// ad that was loaded before it.
void PrimaryAdNetwork::Ad::startLoad(std::function<void()> loaded) {
    PrimaryAdNetwork* net = network();
    if (!net) return;
    if (loading_) return;  // the load under way answers for both
    loading_ = true;
    const AdNetworkSettings& s = net->networkSettings();
    std::weak_ptr<Ad> self = weakSelf_;
    AdFill fill = s.fillFor(rewardedAd_);
    net->after(s.loadDelay, [self, fill, loaded = std::move(loaded)] {
        auto ad = self.lock();
        if (!ad) return;
        ad->loading_ = false;
        if (fill == AdFill::Fill) {
            ad->loaded_ = true;
            // The callback runs before the signal, so a banner already has its view and pixel size
            // when onAdLoaded handlers look at it.
            if (loaded) loaded();
            ad->onAdLoaded.raise();
        } else {
            ad->loaded_ = false;
            ad->onAdFailedToLoad.raise(failureText(fill));
        }
    });
}

// Banner.

PrimaryAdNetwork::Banner::~Banner() {
    // While the App quits, or with none running, the view is left alone instead of asking for its
    // destruction.
    App* app = App::current();
    if (app && !app->isQuitting())
        if (GameObject* v = view_.get()) engine::destroy(v);
}

void PrimaryAdNetwork::Banner::loadAd(const std::string& testDevice) {
    testDevice_ = testDevice;
    // Capturing this is sound because startLoad runs the callback while holding a locked
    // shared_ptr to the same banner.
    startLoad([this] { buildView(); });
}

void PrimaryAdNetwork::Banner::buildView() {
    // Adaptive: the full screen width, the height a fixed share of it.
    const float width = Screen::current().width();
    PrimaryAdNetwork* net = network();
    const double ratio = net ? net->settings().bannerHeightRatio : 0.15;
    widthPx_ = width;
    // With a ratio of 0.15, a screen 720 pixels wide gives a height of 108.
    heightPx_ = std::round(static_cast<float>(width * ratio));
    // A reload with the strip still there only refreshes the size; the same house ad stays up.
    if (view_) return;

    GameObject* root = GameObject::createWith<RectTransform>("AdBanner");
    root->addComponent<ui::CanvasScaler>();
    root->addComponent<ui::Canvas>()->sortingOrder = kBannerSortingOrder;
    dontDestroyOnLoad(root);
    GameObject* strip = GameObject::createWith<RectTransform>("Strip");
    auto* rt = static_cast<RectTransform*>(strip->transform());
    rt->setParent(root->transform(), false);
    // Anchored across the whole bottom edge, so the zero width in the size delta below means full
    // parent width, and the bottom pivot makes the strip grow upwards.
    rt->setAnchors({0, 0}, {1, 0});
    rt->setPivot({0.5f, 0});
    // Canvas units follow the width (1080 across), so the strip keeps the banner's ratio.
    rt->setSizeDelta({0, static_cast<float>(1080.0 * ratio)});
    rt->setAnchoredPosition({0, 0});
    auto* back = strip->addComponent<ui::Image>();
    back->color = Color::rgb255(250, 240, 200);
    back->raycastTarget = false;
    // A house ad strip: the singer's face, the song and a tag saying it is an advertisement.
    const HouseAd ad = HouseAd::next();
    auto part = [&](const char* name, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::createWith<RectTransform>(name);
        auto* r = static_cast<RectTransform*>(go->transform());
        r->setParent(strip->transform(), false);
        r->setAnchors(anchor, anchor);
        r->setPivot(pivot);
        r->setSizeDelta(size);
        r->setAnchoredPosition(pos);
        return go;
    };
    const float h = static_cast<float>(1080.0 * ratio);
    auto* face = part("Picture", {0, 0.5f}, {0, 0.5f}, {24, 0}, {h - 16, h - 16})->addComponent<ui::Image>();
    face->sprite = ad.picture;
    face->preserveAspect = true;
    face->raycastTarget = false;
    if (!ad.picture) face->color = Color(0, 0, 0, 0);
    // At ratio 0.15, h is 162: the text starts at 186 and is 658 wide, ending at 844, which leaves
    // 16 units before the tag at 860.
    auto* text = part("Text", {0, 0.5f}, {0, 0.5f}, {h + 24, 0}, {1080 - h - 260, h})->addComponent<ui::Text>();
    text->text = ad.headline + " · " + ad.action + "!";
    text->fontSize = 40.f;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color::rgb255(60, 50, 30);
    text->raycastTarget = false;
    GameObject* tagGo = part("Tag", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 56});
    tagGo->addComponent<ui::Image>()->color = Color::rgb255(255, 201, 77);
    GameObject* tagText = GameObject::createWith<RectTransform>("Text");
    static_cast<RectTransform*>(tagText->transform())->setParent(tagGo->transform(), false);
    static_cast<RectTransform*>(tagText->transform())->stretchToParent();
    auto* tag = tagText->addComponent<ui::Text>();
    tag->text = "Quảng cáo";
    tag->fontSize = 30.f;
    tag->alignment = TextAnchor::MiddleCenter;
    tag->color = Color::rgb255(43, 29, 46);
    tag->raycastTarget = false;
    view_ = root;
    // hide() may have been called before the load answered; the new view takes up that choice.
    root->setActive(visible_);
}

void PrimaryAdNetwork::Banner::show() {
    visible_ = true;
    if (GameObject* v = view_.get()) v->setActive(true);
}

void PrimaryAdNetwork::Banner::hide() {
    visible_ = false;
    if (GameObject* v = view_.get()) v->setActive(false);
}

// visible_ is left as it was, so a banner loaded again after this comes back shown or hidden as
// last asked.
void PrimaryAdNetwork::Banner::destroy() {
    if (GameObject* v = view_.get()) engine::destroy(v);
    view_.reset();
    loaded_ = false;
    widthPx_ = heightPx_ = 0;
}

bool PrimaryAdNetwork::Banner::isVisible() const {
    GameObject* v = view_.get();
    return v && v->activeSelf() && !v->isDestroyRequested();
}

// Full-screen ads.

void PrimaryAdNetwork::FullScreenAd::show() {
    PrimaryAdNetwork* net = network();
    if (!net) return;
    std::weak_ptr<Ad> weak = weakSelf_;
    auto fail = [net, weak](std::string why) {
        // Failures are raised through after(0) rather than inside show(), and are dropped if the
        // handle has gone by then.
        net->after(0, [weak, why] {
            if (auto ad = std::static_pointer_cast<FullScreenAd>(weak.lock())) ad->onAdFailedToShow.raise(why);
        });
    };
    // Showing is reported first, even when another ad has been loaded during the show.
    if (!loaded_ || showing_) {
        fail(showing_ ? "Already showing" : "Ad not loaded");
        return;
    }
    // Cleared before the failShow test, so a failed show uses up the ad as well and a new load is
    // needed.
    loaded_ = false;  // one show per load
    if (net->networkSettings().failShow) {
        fail("Show failed");
        return;
    }
    showing_ = true;
    auto onReward = [weak] {
        if (auto ad = std::static_pointer_cast<FullScreenAd>(weak.lock())) ad->rewardEarned();
    };
    auto onClose = [weak] {
        if (auto ad = std::static_pointer_cast<FullScreenAd>(weak.lock())) {
            // Cleared before the signal, so a handler that shows another loaded ad is not turned
            // away as already showing.
            ad->showing_ = false;
            ad->onAdClosed.raise();
        }
    };
    net->openOverlay(rewarded_ ? "rewarded" : "interstitial", rewarded_, onReward, onClose);
    onAdOpening.raise();
}

void PrimaryAdNetwork::RewardedVideo::loadAd(const std::string& unitId) {
    // During a show the id stays that of the ad on screen; the load is still asked for.
    if (!isShowing()) unitId_ = unitId;
    startLoad();
}

// The network.

PrimaryAdNetwork::PrimaryAdNetwork(AdSettings s) : AdNetwork(std::move(s)) {
    // weakSelf_ can only be set once the shared_ptr exists. If it were left empty, the lock in
    // startLoad's callback would fail, no signal would come and loading_ would stay true, blocking
    // later loads.
    rewarded_ = std::make_shared<RewardedVideo>(*this);
    rewarded_->weakSelf_ = rewarded_;
}

void PrimaryAdNetwork::initialize(std::function<void()> done) {
    after(0, [this, done = std::move(done)] {
        initialized_ = true;
        if (done) done();
    });
}

void PrimaryAdNetwork::setAppVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::warning("PrimaryAds: app volume is not a number; keeping " + std::to_string(appVolume_));
        return;
    }
    // Out-of-range values are pulled in: 1.7 becomes 1 and -0.2 becomes 0. Infinities were refused
    // above along with NaN.
    appVolume_ = std::clamp(volume, 0.f, 1.f);
}

// The caller owns the banner, as the network keeps no reference here; dropping the last one runs
// ~Banner, which takes the strip down.
std::shared_ptr<PrimaryAdNetwork::Banner> PrimaryAdNetwork::createBanner(const std::string& unitId) {
    auto b = std::make_shared<Banner>(*this, unitId);
    b->weakSelf_ = b;
    return b;
}

std::shared_ptr<PrimaryAdNetwork::Interstitial> PrimaryAdNetwork::createInterstitial(const std::string& unitId) {
    auto i = std::make_shared<Interstitial>(*this, unitId);
    i->weakSelf_ = i;
    return i;
}

PrimaryAdNetwork& PrimaryAdNetwork::current() {
    App& app = App::get();
    if (auto* n = app.service<PrimaryAdNetwork>()) return *n;
    auto made = std::make_shared<PrimaryAdNetwork>(AdSettings::load());
    // Registered on the App so that later calls find this same network and its rewarded video.
    app.setService(made);
    return *made;
}

}  // namespace engine
