#pragma once
#include <string>

#include <functional>
#include <utility>
#include <vector>

#include "engine/tween/TweenHelpers.h"
#include "framework/base/GameBehaviour.h"

namespace engine::ui {
class Image;
}
class PopupWindowManager;

// One open or close handler list that runs once: after it has run it is empty again, so a
// later Show or Hide runs only what was added since.
class PopupEvent {
public:
    using Token = int;
    Token add(std::function<void()> fn);
    void remove(Token token);
    size_t size() const { return handlers_.size(); }
    void fireOnce();

private:
    std::vector<std::pair<Token, std::function<void()>>> handlers_;
    Token next_ = 1;
};

// The base of every popup: the window panel slides in from far above while a dim backdrop
// fades in; open and close handlers fire once; showing registers the popup as its scene's back
// popup (the one Escape closes) and hiding unregisters whichever popup is registered.
// Closing is instant. A slide still running is stopped by Hide and by a second Show, so an open
// handler never fires on a closed popup. Without a manager or scene controller the popup still
// opens and closes, with a warning.
class BasePopupWindow : public GameBehaviour {
public:
    static constexpr float TIME_ANIM = 0.5f;
    static constexpr float TOP_Y = 2000.f;
    static constexpr float BACKGROUND_ALPHA = 0.6f;

    engine::Ref<PopupWindowManager> manager;
    PopupEvent onOpenCb;
    PopupEvent onCloseCb;
    engine::Ref<engine::Transform> windowTransform;
    engine::Ref<engine::ui::Image> windowBackImage;
    std::string _openSeName = "OpenWindow";
    std::string _closeSeName = "CloseWindow";
    bool IsOpen = false;

    virtual void Initialize();
    virtual void Show() { Show(true); }
    virtual void Show(bool _pushBackKey);
    virtual void Hide(bool _immediately);

    void PlayOpenSE() {}
    void PlayCloseSE() {}
    void SetManager(PopupWindowManager* _manager);

    // A hidden copy of the template under the parent, its rect size zeroed.
    template <class T, class Template>
    static T* CreatePopup(const Template& _template, engine::Transform* _baseTransform);

    bool sliding() const { return slide_ && slide_->isActive(); }

protected:
    virtual void _CloseWindow(bool _immediately);
    virtual void _CloseImmediately();
    virtual void _OnDisappeared() {}
    virtual void SetBackKeyAfterOpen() {}
    virtual void RemoveBackKeyBeforeHide() {}
    void _OnAppeared(bool _pushBackKey);

private:
    void killTweens();
    class BackPopupHolder* sceneController(const char* step) const;

    engine::TweenPtr slide_;
    engine::TweenPtr fade_;
};

#include "engine/ui/RectTransform.h"
#include "framework/fit/UIHelper.h"

template <class T, class Template>
T* BasePopupWindow::CreatePopup(const Template& _template, engine::Transform* _baseTransform) {
    T* popup = UIHelper::instantiateUnder<T>(_template, _baseTransform, true);
    if (!popup) return nullptr;
    popup->gameObject()->setActive(false);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(popup->transform())) rt->setSizeDelta({0, 0});
    return popup;
}
