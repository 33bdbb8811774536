#pragma once

// The player's setting that shows or hides the opponent's notes ("isDisplayOpNote", default 1).
class SettingController {
public:
    static bool isDisplayOpNote();
    static void setIsDisplayOpNote(bool on);
};
