#pragma once
#include "engine/core/Engine.h"
#include "framework/sound/ButtonClickHook.h"

// The value names are the clip names.
enum class ButtonSoundType { se_bt = 0, se_bt_ok = 1, se_bt_cancel = 2 };

const char* buttonSoundClip(ButtonSoundType type);

// Plays one of the three button effects on every click of the button on its object.
class ButtonSound : public engine::Component {
public:
    ButtonSoundType buttonType = ButtonSoundType::se_bt;

    // Virtual so a derived button can play something else.
    virtual void PlayClickSound();

protected:
    void start() override;
    void onDestroy() override;

private:
    ButtonClickHook hook;
};
