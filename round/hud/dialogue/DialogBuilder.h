#pragma once
#include <string>

#include "engine/core/Engine.h"

class Dialog;
class IStageIcons;

// Drawn over the stage and the round's HUD while a conversation runs.
constexpr int kDialogSortingOrder = 80;

// Names of the box's parts, so screens and tests can find them.
struct DialogBoxNames {
    static constexpr const char* kRoot = "Dialog";
    static constexpr const char* kPanel = "DialogPanel";
    static constexpr const char* kText = "DialogText";
    static constexpr const char* kSpeaker = "DialogSpeaker";
    static constexpr const char* kHint = "DialogHint";
    static constexpr const char* kMyPlayer = "player";
    static constexpr const char* kOpPlayer = "opponent";
};

struct DialogBoxTexts {
    static constexpr const char* kContinue = "Chạm để tiếp tục";
};

// The story dialogue box as an overlay of its own: the opponent's portrait on the left, the
// player's on the right, and the opaque text panel under them, which is the part a tap advances;
// a tag on the panel names the speaker and a hint under the text asks for a tap once the line
// has finished typing. Speakers are named from the character roster (art/roster.json). The
// portraits show the stage's character icons (flat frames without icons). The box starts
// hidden; `Dialog::Load` shows it. Answers the box's object (its Dialog is on it).
engine::GameObject* buildDialogBox(const IStageIcons* icons = nullptr, int sortingOrder = kDialogSortingOrder);
