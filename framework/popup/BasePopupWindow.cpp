/*
 * Runs the open and close cycle shared by the popups. Show activates the object, puts the panel at
 * TOP_Y and slides it to 0 while the backdrop fades in; when the slide completes, onOpenCb fires
 * and then the back key hook runs. Hide runs its own back key hook, deactivates the object and
 * fires onCloseCb before it unregisters from the scene controller. Both begin with killTweens, so
 * tweens of an earlier Show do not run on into the new state.
 */
#include "framework/popup/BasePopupWindow.h"

#include "engine/ui/UITweens.h"
#include "engine/ui/graphics/Image.h"
#include "framework/popup/BackPopupHolder.h"
#include "framework/popup/PopupWindowManager.h"

using namespace engine;

PopupEvent::Token PopupEvent::add(std::function<void()> fn) {
    // An empty function gets token 0, which is never issued because next_ starts at 1, so removing
    // it matches nothing.
    if (!fn) return 0;
    handlers_.emplace_back(next_, std::move(fn));
    return next_++;
}

void PopupEvent::remove(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void PopupEvent::fireOnce() {
    // Taken before the handlers run, so one that shows or hides again starts a fresh list.
    auto handlers = std::move(handlers_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    handlers_.clear();
    for (auto& h : handlers) h.second();
}

void BasePopupWindow::SetManager(PopupWindowManager* _manager) { manager = _manager; }

BackPopupHolder* BasePopupWindow::sceneController(const char* step) const {
    PopupWindowManager* m = manager.get();
    BackPopupHolder* c = m ? m->getSceneController() : nullptr;
    // The warning tells which link is missing; callers get null and skip the registration.
    if (!c)
        Log::warning(gameObject()->name() + ": no " + (m ? "scene controller" : "popup manager") + " to " + step +
                     " the back popup");
    return c;
}

void BasePopupWindow::killTweens() {
    if (slide_) slide_->kill(false);
    if (fade_) fade_->kill(false);
    slide_.reset();
    fade_.reset();
}

void BasePopupWindow::Initialize() {
    if (Transform* w = windowTransform.get()) {
        Vector3 p = w->localPosition();
        p.y = TOP_Y;
        w->setLocalPosition(p);
    }
    if (ui::Image* back = windowBackImage.get()) back->color.a = 0.f;
}

void BasePopupWindow::Show(bool _pushBackKey) {
    killTweens();
    CachedObject()->setActive(true);
    IsOpen = true;
    Log::info("popup: " + CachedObject()->name() + " shown");
    if (Transform* w = windowTransform.get()) {
        Vector3 p = w->localPosition();
        p.y = TOP_Y;
        w->setLocalPosition(p);
        // The callback holds a Ref instead of this, so it can tell when the popup is gone.
        Ref<BasePopupWindow> self(this);
        slide_ = doLocalMoveY(w, 0.f, TIME_ANIM);
        slide_->onComplete([self, _pushBackKey] {
            BasePopupWindow* popup = self.get();
            if (!popup || !popup->IsOpen) return;
            popup->onOpenCb.fireOnce();
            popup->_OnAppeared(_pushBackKey);
        });
    } else if (_pushBackKey) {
        // With no panel there is no slide to wait for, so the hook runs at once.
        SetBackKeyAfterOpen();
    }
    if (ui::Image* back = windowBackImage.get()) fade_ = ui::doFade(back, BACKGROUND_ALPHA, TIME_ANIM);
    if (BackPopupHolder* c = sceneController("register")) c->RegisterBackPopup(this);
}

void BasePopupWindow::_OnAppeared(bool _pushBackKey) {
    if (_pushBackKey) SetBackKeyAfterOpen();
}

void BasePopupWindow::Hide(bool _immediately) {
    killTweens();
    RemoveBackKeyBeforeHide();
    if (IsOpen) Log::info("popup: " + CachedObject()->name() + " closed");
    IsOpen = false;
    _CloseWindow(_immediately);
    if (BackPopupHolder* c = sceneController("unregister")) c->UnRegisterBackPopup();
}

// Closing has no animation: the popup goes in this frame whatever is asked.
void BasePopupWindow::_CloseWindow(bool) { _CloseImmediately(); }

void BasePopupWindow::_CloseImmediately() {
    CachedObject()->setActive(false);
    _OnDisappeared();
    // Close handlers run after the object is inactive and the subclass hook is done.
    onCloseCb.fireOnce();
}
