/*
 * Builds a full-screen house ad out of UI objects, then runs its countdown, reward and closing.
 * open() assembles the tree and attaches the component to its root; update() adds up elapsed time,
 * grants the reward and may close the ad. Buttons and timers end in close(), while removal from
 * outside ends in onDestroy(). Both go through closed_, so onClose runs at most once.
 */
#include "engine/services/AdOverlay.h"

#include <cmath>

#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/world/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/services/HouseAd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

namespace engine {

namespace {

// The cast is unchecked: it holds only for objects created with a RectTransform, as child() and
// open() do.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Callers pass anchors from 0,0 to 1,1 with zero size for a child that fills its parent, and two
// equal anchors for one of fixed size.
GameObject* child(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                  Vector2 size) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    RectTransform* rt = rectOf(go);
    rt->setParent(parent->transform(), false);
    rt->setAnchors(anchorMin, anchorMax);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

ui::Text* label(GameObject* go, const std::string& text, float size, Color color) {
    auto* t = go->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // Labels sit on top of buttons and must not take the press meant for them.
    t->raycastTarget = false;
    return t;
}

}  // namespace

namespace {

// The advertisement's own music at the network's volume; an ad without audio still shows.
void playMusic(GameObject* root, const std::string& music, float volume) {
    AudioLoader* loader = AudioLoader::current();
    // The Resources service is checked here so that current() below does not fall back to the
    // default folder with a warning.
    if (volume <= 0.f || music.empty() || !loader || !App::current() || !App::get().service<Resources>()) return;
    auto path = Resources::current().find(music, {".flac", ".wav", ".mp3", ".ogg", ""});
    if (!path) return;
    auto* source = root->addComponent<AudioSource>();
    source->setLoop(true);
    source->setVolume(volume);
    // Decoding can finish after the ad has closed, so the callback holds a Ref it can test rather
    // than a raw pointer.
    Ref<AudioSource> ref(source);
    loader->load(*path, [ref](std::shared_ptr<AudioClip> clip, const std::string& error) {
        AudioSource* s = ref.get();
        if (!s) return;  // closed before the music decoded
        if (!clip) {
            Log::warning("ads: no music for the advertisement: " + error);
            return;
        }
        s->setClip(clip);
        s->play();
    });
}

}  // namespace

AdOverlay* AdOverlay::open(Options options) {
    GameObject* root = GameObject::createWith<RectTransform>("AdOverlay");
    root->addComponent<ui::CanvasScaler>();
    root->addComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    // A scene change must not take the ad down, which onDestroy() would report as a close.
    dontDestroyOnLoad(root);
    playMusic(root, options.music, options.volume);

    GameObject* panel = child(root, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* back = panel->addComponent<ui::Image>();
    back->color = Color::rgb255(24, 20, 48);
    back->raycastTarget = true;  // nothing under an advertisement can be pressed

    // A house ad for one of our songs: the singer's picture, the song, a line and a button that
    // looks like the call to play; the small tag says it is an advertisement.
    const HouseAd ad = HouseAd::next();
    GameObject* tag = child(panel, "Tag", {0, 1}, {0, 1}, {150, -110}, {220, 72});
    tag->addComponent<ui::Image>()->color = Color::rgb255(255, 201, 77);
    label(child(tag, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Quảng cáo", 34.f, Color::rgb255(43, 29, 46));
    GameObject* picture = child(panel, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 360}, {400, 400});
    auto* pictureImage = picture->addComponent<ui::Image>();
    pictureImage->sprite = ad.picture;
    pictureImage->preserveAspect = true;
    pictureImage->raycastTarget = false;
    // An image without a sprite is drawn as a plain coloured box, like the panel and the tag, so a
    // missing picture is made fully transparent.
    if (!ad.picture) pictureImage->color = Color(0, 0, 0, 0);
    label(child(panel, "Headline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 140}), ad.headline, 96.f, Color::white());
    label(child(panel, "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {1000, 80}), ad.line, 44.f,
          Color::rgb255(220, 215, 240));
    GameObject* action = child(panel, "Action", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {560, 150});
    auto* actionImage = action->addComponent<ui::Image>();
    actionImage->color = Color::rgb255(255, 201, 77);
    label(child(action, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), ad.action, 60.f, Color::rgb255(43, 29, 46));
    auto* actionButton = action->addComponent<ui::Button>();
    actionButton->targetGraphic = actionImage;

    auto* overlay = root->addComponent<AdOverlay>();
    // Only a rewarded ad gets this text; for others countdownText_ stays empty and
    // refreshCountdown() returns at once.
    if (options.rewarded)
        overlay->countdownText_ =
            label(child(panel, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {1000, 90}), "", 48.f,
                  Color::rgb255(255, 220, 120));

    GameObject* buttonGo = child(panel, "CloseButton", {1, 1}, {1, 1}, {-120, -120}, {200, 120});
    auto* buttonImage = buttonGo->addComponent<ui::Image>();
    buttonImage->color = Color::rgb255(190, 40, 60);  // white on it reads at 5.9:1
    auto* button = buttonGo->addComponent<ui::Button>();
    button->targetGraphic = buttonImage;
    label(child(buttonGo, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Đóng", 44.f, Color::white());

    // options is moved from here on, so whatever reads it (music, volume, rewarded) has to stay
    // above.
    overlay->options_ = std::move(options);
    overlay->closeButton_ = button;
    Ref<AdOverlay> self = overlay;
    // The button works from the first frame. Closing before the countdown ends calls onClose
    // without onReward.
    button->onClick.subscribe([self] {
        if (auto* o = self.get()) o->close();
    });
    // The call to play: the ad closes as by its close button, then the song opens where it can.
    actionButton->onClick.subscribe([self, song = ad.song] {
        auto* o = self.get();
        // A second press on an ad already closed must not open the song again.
        if (!o || o->closed()) return;
        o->close();
        // onClose has run by now. The song is the handler's own copy, because ad is a local of
        // open(); openSong may be unset, and then the ad just closes.
        if (!song.empty() && HouseAd::openSong) HouseAd::openSong(song);
    });
    // Fills in the text now rather than leaving it blank until the first update.
    overlay->refreshCountdown();
    return overlay;
}

double AdOverlay::secondsLeft() const {
    // Clamped, so a long frame that overshoots the countdown gives 0 and not a negative number.
    return options_.rewarded ? std::max(0.0, options_.countdown - elapsed_) : 0.0;
}

void AdOverlay::update() {
    if (closed_) return;
    // Unscaled time keeps the ad running while the game's own time is slowed or paused.
    elapsed_ += Time::unscaledDeltaTime();
    if (options_.rewarded && !granted_) {
        // The simulated player gives up half way.
        if (options_.closedEarly && elapsed_ >= options_.countdown / 2) {
            close();
            return;
        }
        if (elapsed_ >= options_.countdown) {
            // Set before the callback, so the reward is granted once whatever onReward does.
            granted_ = true;
            if (options_.onReward) options_.onReward();
        }
    }
    refreshCountdown();
    // Counted from opening, not from the reward: autoClose 3 with countdown 10 closes at 3
    // unrewarded. When one frame reaches both, the reward comes first. Zero or less turns it off,
    // and the call does nothing if onReward has already closed the ad.
    if (options_.autoClose > 0 && elapsed_ >= options_.autoClose) close();
}

void AdOverlay::refreshCountdown() {
    ui::Text* t = countdownText_.get();
    if (!t) return;
    // Rounded up, so 4.2 seconds left reads as 5 and the last second shows 1 rather than 0.
    t->text = granted_ ? std::string("Đã nhận thưởng")
                       : "Nhận thưởng sau " + std::to_string(static_cast<int>(std::ceil(secondsLeft()))) + " giây";
}

void AdOverlay::close() {
    if (closed_) return;
    // Marked before destroy and the callback, so that onDestroy() stays silent and a nested
    // close() returns at once.
    closed_ = true;
    destroy(gameObject());
    if (options_.onClose) {
        // Moved to a local so the function stays alive while it runs, even if it tears down the
        // overlay. The member is cleared explicitly because a moved-from std::function has no
        // guaranteed state.
        auto done = std::move(options_.onClose);
        options_.onClose = nullptr;
        done();
    }
}

void AdOverlay::onDestroy() {
    // Taken down by something else (not at quit): still answer, so no caller waits forever.
    if (closed_) return;
    App* app = App::current();
    // During quit, or with no App left, the caller is not answered, so no game code runs in the
    // middle of shutdown.
    if (app && !app->isQuitting()) {
        Log::warning("AdOverlay: removed while showing; reporting it closed");
        closed_ = true;
        if (auto done = std::move(options_.onClose)) done();
    }
    closed_ = true;
}

}  // namespace engine
