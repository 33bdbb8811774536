#include "framework/loading/AlphaLoading.h"

#include <random>

#include "engine/io/Resources.h"
#include "engine/tween/TweenHelpers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

using namespace engine;

Ref<AlphaLoading>& AlphaLoading::instance() {
    static Ref<AlphaLoading> r;
    return r;
}

namespace {
// An overlay whose object is already on its way out counts as gone.
bool usable(AlphaLoading* a) { return a && !a->gameObject()->isDestroyRequested() && !a->isDestroyRequested(); }
}  // namespace

AlphaLoading* AlphaLoading::existing() {
    AlphaLoading* a = instance().get();
    return usable(a) ? a : nullptr;
}

AlphaLoading* AlphaLoading::Instance() {
    if (AlphaLoading* a = existing()) return a;
    if (!App::current()) return nullptr;
    instance().reset();
    GameObject* go = Resources::current().instantiate(kTemplate);
    AlphaLoading* made = go ? go->getComponent<AlphaLoading>() : nullptr;
    if (!made) {
        Log::error(std::string("AlphaLoading: template \"") + kTemplate +
                   "\" is missing or has no AlphaLoading; using a bare overlay");
        if (go) destroy(go);
        go = GameObject::createWith<RectTransform>(kTemplate);
        made = go->addComponent<AlphaLoading>();
    }
    instance() = made;
    dontDestroyOnLoad(go->transform()->root()->gameObject());
    return made;
}

void AlphaLoading::awake() {
    if (existing() && existing() != this) {
        destroy(gameObject());
        return;
    }
    instance() = this;
}

void AlphaLoading::start() {
    // Fields are set by the template after creation, so the first reset waits for start.
    RefreshText();
    shownTime = 0;
    if (!faded_) fadeTo(0.f, 0.f);
}

void AlphaLoading::update() { UpdatePercent(); }

void AlphaLoading::onDestroy() {
    if (fade_) fade_->kill();
    if (instance().get() == this) instance().reset();
}

void AlphaLoading::StartLoading() {
    // A removal still pending would take down the overlay just raised again. The percent stays
    // where the end left it.
    if (removal_.running()) {
        stopRoutine(removal_);
        removal_.reset();
    }
    ResetOverlay();
    fadeTo(1.f, kFadeIn);
}

void AlphaLoading::EndLoading() { FinishLoading(); }

void AlphaLoading::UpdatePercent() {
    if (percent <= 98) {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(percentStepTable.size()) - 1);
        percent = std::min(percent + percentStepTable[pick(App::get().random())], 99);
    }
    RefreshText();
    shownTime += Time::deltaTime();
    // One removal is enough; asking again every frame would stack routines.
    if (shownTime > static_cast<float>(maxTimeDestroy) && !removal_.running()) FinishLoading();
}

void AlphaLoading::RefreshText() {
    if (auto* t = loadingText.get()) t->text = std::to_string(percent) + percentSuffix;
}

void AlphaLoading::ResetOverlay() {
    RefreshText();
    shownTime = 0;
    fadeTo(0.f, 0.f);
}

void AlphaLoading::FinishLoading() {
    fadeTo(0.f, kFadeOut);
    percent = 100;
    if (!removal_.running()) removal_ = startRoutine(DestroyAfterDelay());
}

Routine AlphaLoading::DestroyAfterDelay() {
    // Real time: the game may be paused (time scale 0) under an advertisement.
    WaitForSecondsRealtime wait{kRemoveDelay};
    co_await wait;
    destroy(gameObject());
}

void AlphaLoading::fadeTo(float alpha, float duration) {
    faded_ = true;
    if (fade_) fade_->kill();
    fade_.reset();
    ui::Image* image = bg.get();
    if (!image) return;
    if (duration <= 0.f) {
        image->color.a = alpha;
        return;
    }
    auto t = tweenTo([image] { return image->color.a; }, [image](const float& a) { image->color.a = a; }, alpha,
                     duration, image);
    t->setRealTime(true);
    fade_ = t;
}
