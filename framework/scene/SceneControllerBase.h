#pragma once
#include <any>
#include <map>
#include <string>
#include <vector>

#include "framework/popup/BackPopupHolder.h"

class BasePopupWindow;
class PopupWindowManager;

// A scene's controller: changes scenes through one history shared by every scene of the run,
// goes back through it, covers a change with the scene overlay and uncovers it when the next
// scene starts, initialises the scene's popup manager and closes the one back popup on Escape.
//
// A change to a scene this build does not have logs and answers false, changing nothing: the
// history stays, no overlay goes up. "SceneTitle" and "SceneMyPage" are the two roots: a change
// to either clears the history (neither is a scene of this game, so such a change fails).
class SceneControllerBase : public BackPopupHolder {
public:
    static constexpr const char* kTitleScene = "SceneTitle";
    static constexpr const char* kMyPageScene = "SceneMyPage";

    // Set in the scene, else found in it at start.
    engine::Ref<PopupWindowManager> popupWindowManager;
    engine::Ref<BasePopupWindow> backPopup;

    // The names to go back to, most recent last; lives for the whole process.
    static std::vector<std::string>& sceneHistory();

    bool ChangeScene(const std::string& sceneName, bool addHistory);
    // One step back; false when there was nowhere to go or the change failed. `args` is not read.
    virtual bool OnClickBack(const std::map<std::string, std::any>& args = {});
    // Rewinds the history past `sceneName` without loading anything.
    static void BackToHistory(const std::string& sceneName);
    std::string GetSceneName() const;
    PopupWindowManager* getPopupWindowManager() const { return popupWindowManager.get(); }

    void RegisterBackPopup(BasePopupWindow* popup) override;
    void UnRegisterBackPopup() override;
    // Hides the back popup, if any; true when one was hidden.
    virtual bool CloseBackPopup();

protected:
    void start() override;
    void update() override;

private:
    static bool isRoot(const std::string& name);
};
