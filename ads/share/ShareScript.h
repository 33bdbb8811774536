#pragma once
#include "engine/core/Component.h"

// The share button's handler: asks for the storage permission, waits half a second, then
// captures the screen and shares it with the game's share text. A share asked for while one
// runs is ignored; a permission granted after the half second is not acted on.
class ShareScript : public engine::Component {
public:
    static constexpr float kPermissionWait = 0.5f;

    void Share();
    bool sharing() const { return sharing_; }

protected:
    // Disabling stops the routine; the next tap starts afresh.
    void onDisable() override { sharing_ = false; }

private:
    engine::Routine ShareScreen();
    bool sharing_ = false;
};
