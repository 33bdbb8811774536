#pragma once
#include "framework/base/GameBehaviour.h"

class BasePopupWindow;

// What keeps a scene's back popup, the one Escape closes: the scene's controller. A popup
// registers itself here when it shows and unregisters on hide, so the popups need not know how
// scenes change.
class BackPopupHolder : public GameBehaviour {
public:
    virtual void RegisterBackPopup(BasePopupWindow* popup) = 0;
    virtual void UnRegisterBackPopup() = 0;

protected:
    BackPopupHolder() = default;
};
