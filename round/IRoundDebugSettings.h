#pragma once

// What the round reads of the debug settings. The debug folder keeps them and the scene hands
// them to the round; a round given none draws the opponent's notes, as the setting's default.
class IRoundDebugSettings {
public:
    virtual ~IRoundDebugSettings() = default;
    // Whether the opponent's notes may show at all (they still keep clear of the player's).
    virtual bool displayOpponentNotes() const = 0;
};
