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
    static constexpr const char* kMyPlayer = "player";
    static constexpr const char* kOpPlayer = "opponent";
};

// The story dialogue box as an overlay of its own: the opponent's portrait on the left, the
// player's on the right, and the text panel under them, which is the part a tap advances. The
// portraits show the stage's character icons (flat frames without icons). The box starts
// hidden; `Dialog::Load` shows it. Answers the box's object (its Dialog is on it).
engine::GameObject* buildDialogBox(const IStageIcons* icons = nullptr, int sortingOrder = kDialogSortingOrder);
