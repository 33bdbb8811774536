#pragma once
#include "round/IRoundDebugSettings.h"

// The player's setting that shows or hides the opponent's notes ("isDisplayOpNote", default 1).
// An instance is how the round reads it.
class SettingController : public IRoundDebugSettings {
public:
    static bool isDisplayOpNote();
    static void setIsDisplayOpNote(bool on);

    bool displayOpponentNotes() const override { return isDisplayOpNote(); }
};
