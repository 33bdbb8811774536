/*
 * Shows a loading screen whose percent is random and not tied to real progress. StartLoading
 * resets the count and shows the children, update moves it towards 99, and EndLoading sets 100 and
 * hides them after a short delay. The hide routine's handle links the two calls: a start cancels a
 * pending hide, and a repeated end does not add a second one.
 */
#include "framework/loading/SceneLoading.h"

#include <random>

#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Text.h"

using namespace engine;

Ref<SceneLoading>& SceneLoading::instance() {
    static Ref<SceneLoading> r;
    return r;
}

SceneLoading* SceneLoading::Instance() {
    if (SceneLoading* s = instance().get()) return s;
    if (!App::current()) return nullptr;
    GameObject* go = Resources::current().instantiate(kTemplate);
    SceneLoading* made = go ? go->getComponent<SceneLoading>() : nullptr;
    if (!made) {
        Log::error(std::string("SceneLoading: template \"") + kTemplate +
                   "\" is missing or has no SceneLoading; using a bare overlay");
        if (go) destroy(go);
        go = GameObject::createWith<RectTransform>(kTemplate);
        made = go->addComponent<SceneLoading>();
    }
    instance() = made;
    dontDestroyOnLoad(go->transform()->root()->gameObject());
    // A new overlay begins with a hide pending; a StartLoading called straight after cancels it.
    made->FinishLoading();
    return made;
}

void SceneLoading::awake() {
    // A second copy stays but is not the one callers reach.
    if (!instance()) instance() = this;
}

void SceneLoading::start() { RefreshText(); }

void SceneLoading::update() { UpdatePercent(); }

void SceneLoading::onDestroy() {
    // Destroying a second copy must not clear the reference to the one in use.
    if (instance().get() == this) instance().reset();
}

void SceneLoading::StartLoading() {
    // A hide still pending would take the screen away in the middle of the load.
    if (hide_.running()) {
        stopRoutine(hide_);
        hide_.reset();
    }
    percent = 0;
    RefreshText();
    ShowScreen();
}

void SceneLoading::EndLoading() { FinishLoading(); }

bool SceneLoading::shown() const {
    auto on = [](const Ref<GameObject>& g) { return g && g->activeSelf(); };
    return on(bg) || on(content);
}

void SceneLoading::UpdatePercent() {
    // Without this test the cap below would pull a finished 100 back to 99.
    if (percent <= 98) {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(percentStepTable.size()) - 1);
        // Of the 18 default steps 13 are 0, so the count often pauses. At 97 a step of 5 gives
        // 102, capped to 99.
        percent = std::min(percent + percentStepTable[pick(App::get().random())], 99);
    }
    RefreshText();
}

void SceneLoading::FinishLoading() {
    percent = 100;
    if (!hide_.running()) hide_ = startRoutine(HideAfterDelay());
}

Routine SceneLoading::HideAfterDelay() {
    // Real time, so the screen still goes away while the time scale is 0.
    WaitForSecondsRealtime wait{kHideDelay};
    co_await wait;
    HideScreen();
}

void SceneLoading::RefreshText() {
    if (auto* t = loadingText.get()) t->text = std::to_string(percent) + percentSuffix;
}

void SceneLoading::ShowScreen() {
    if (bg) bg->setActive(true);
    if (content) content->setActive(true);
}

void SceneLoading::HideScreen() {
    if (bg) bg->setActive(false);
    if (content) content->setActive(false);
}
