/*
 * Runs scene changes, the back popup and the start of a scene. ChangeScene checks the target,
 * updates the static history, puts the overlay up and asks the scene manager to load; the next
 * scene's start takes the overlay down after setting up its popup manager. The history is one list
 * for all controllers, while backPopup belongs to a single controller, whose update polls Escape
 * for it.
 */
#include "framework/scene/SceneControllerBase.h"

#include <exception>

#include "framework/loading/SceneLoading.h"
#include "framework/popup/BasePopupWindow.h"
#include "framework/popup/PopupWindowManager.h"

using namespace engine;

std::vector<std::string>& SceneControllerBase::sceneHistory() {
    static std::vector<std::string> history;
    return history;
}

bool SceneControllerBase::isRoot(const std::string& name) { return name == kTitleScene || name == kMyPageScene; }

std::string SceneControllerBase::GetSceneName() const {
    return App::current() ? App::get().scenes().activeSceneName() : std::string();
}

bool SceneControllerBase::ChangeScene(const std::string& sceneName, bool addHistory) {
    SceneManager& scenes = App::get().scenes();
    // Only the next scene's start uncovers the screen: a load that cannot happen must not cover it.
    if (!scenes.exists(sceneName)) {
        Log::warning("SceneControllerBase: no scene \"" + sceneName + "\" in this build; staying in \"" +
                     GetSceneName() + "\"");
        return false;
    }
    auto& history = sceneHistory();
    // A change to the scene on top of the history removes that entry; otherwise the scene being
    // left is added. From A to B gives [A], on to C gives [A, B], and a change to B then leaves
    // [A].
    if (addHistory) {
        if (history.empty())
            history.push_back(GetSceneName());
        else if (history.back() == sceneName)
            history.pop_back();
        else
            history.push_back(GetSceneName());
    }
    // Comes after the push, so the scene just left is dropped as well.
    if (isRoot(sceneName)) history.clear();
    if (SceneLoading* overlay = SceneLoading::Instance()) overlay->StartLoading();
    return scenes.load(sceneName);
}

bool SceneControllerBase::OnClickBack(const std::map<std::string, std::any>&) {
    auto& history = sceneHistory();
    if (history.empty()) {
        ChangeScene(kTitleScene, true);
        return false;
    }
    return ChangeScene(history.back(), true);
}

void SceneControllerBase::BackToHistory(const std::string& sceneName) {
    auto& history = sceneHistory();
    // Removes entries up to and including the match: [A, B, C] rewound to B leaves [A]. A name
    // that is not there empties the list, and an empty list gets SceneMyPage unless the target is
    // a root.
    while (!history.empty()) {
        const bool match = history.back() == sceneName;
        history.pop_back();
        if (match) break;
    }
    if (history.empty() && !isRoot(sceneName)) history.push_back(kMyPageScene);
}

void SceneControllerBase::RegisterBackPopup(BasePopupWindow* popup) { backPopup = popup; }

void SceneControllerBase::UnRegisterBackPopup() { backPopup.reset(); }

bool SceneControllerBase::CloseBackPopup() {
    BasePopupWindow* popup = backPopup.get();
    if (!popup) return false;
    popup->Hide(false);
    backPopup.reset();
    return true;
}

void SceneControllerBase::start() {
    if (!popupWindowManager) popupWindowManager = findObjectOfType<PopupWindowManager>(true);
    // A failing popup set-up must not keep the screen covered.
    try {
        if (PopupWindowManager* manager = popupWindowManager.get()) manager->Initialize();
    } catch (const std::exception& e) {
        Log::error(std::string("SceneControllerBase: the popup manager failed to initialise: ") + e.what());
    } catch (...) {
        Log::error("SceneControllerBase: the popup manager failed to initialise");
    }
    if (SceneLoading* overlay = SceneLoading::Instance()) overlay->EndLoading();
}

void SceneControllerBase::update() {
    if (Touches::current().keyDown("escape")) CloseBackPopup();
}
